object Start: TStart
  Left = 365
  Top = 213
  BorderStyle = bsNone
  Caption = '欢迎光临Vardel!'
  ClientHeight = 493
  ClientWidth = 644
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Welcome: TLabel
    Left = 48
    Top = 16
    Width = 561
    Height = 37
    AutoSize = False
    Caption = 'Welcome! 欢迎使用新鲜的数据库!'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -32
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Image1: TImage
    Left = 0
    Top = 64
    Width = 649
    Height = 433
    Picture.File = 'pictures/splash.jpg'
  end
  object BtnClose: TButton
    Left = 48
    Top = 416
    Width = 75
    Height = 25
    Caption = 'OK!'
    TabOrder = 0
    Visible = False
    OnClick = BtnCloseClick
  end
end
