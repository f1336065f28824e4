object ControlsHost: TControlsHost
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Controls'
  ClientHeight = 300
  ClientWidth = 400
  Color = clWhite
  Font.Name = 'Tahoma'
  Font.Height = -11
  ShowHint = True
  KeyPreview = True
  OnMouseDown = FormMouseDown
  OnKeyDown = FormKeyDown
  object ImageA: TImage
    Left = 10
    Top = 10
    Width = 50
    Height = 40
    OnClick = ImageClick
    OnDblClick = ImageDblClick
    OnMouseDown = ImageMouseDown
    OnMouseMove = ImageMouseMove
    OnMouseUp = ImageMouseUp
  end
  object ImageB: TImage
    Left = 100
    Top = 10
    Width = 50
    Height = 40
    OnClick = ImageClick
    OnDblClick = ImageDblClick
    OnMouseDown = ImageMouseDown
    OnMouseMove = ImageMouseMove
    OnMouseUp = ImageMouseUp
  end
  object ImageIcon: TImage
    Left = 300
    Top = 10
    Width = 20
    Height = 20
    Center = True
    Stretch = True
    Transparent = True
    Picture.File = 'test/ControlsIcon.ico'
  end
  object Panel1: TPanel
    Left = 10
    Top = 100
    Width = 200
    Height = 120
    BevelOuter = bvNone
    Color = 13619151
    TabOrder = 1
    OnMouseDown = PanelMouseDown
    object Label1: TLabel
      Left = 4
      Top = 4
      Caption = 'Hello'
    end
    object btInPanel: TButton
      Left = 100
      Top = 80
      Caption = '&Go'
      Hint = 'Go on|Starts it'
      TabOrder = 0
      OnClick = GoClick
      OnKeyDown = ButtonKeyDown
    end
  end
  object btFirst: TButton
    Left = 250
    Top = 250
    Caption = 'First'
    TabOrder = 0
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 20
    OnTimer = TimerTick
    Left = 8
    Top = 8
  end
end
