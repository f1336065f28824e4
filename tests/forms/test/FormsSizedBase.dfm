object FormsSizedBase: TFormsSizedBase
  Left = 0
  Top = 0
  Width = 553
  Height = 389
  Caption = 'FormsSizedBase'
  Color = clBtnFace
  Position = poScreenCenter
  OnCanResize = FormCanResize
  OnCreate = FormCreate
  OnResize = FormResize
  PixelsPerInch = 96
  TextHeight = 12
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Button1'
  end
end
