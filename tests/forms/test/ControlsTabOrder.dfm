object ControlsTabOrder: TControlsTabOrder
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Tab order'
  ClientHeight = 200
  ClientWidth = 300
  object PanelB: TPanel
    Left = 0
    Top = 100
    Width = 300
    Height = 100
    TabOrder = 1
    object EditB: TEdit
      Left = 10
      Top = 10
      TabOrder = 0
    end
  end
  object PanelA: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 100
    TabOrder = 0
    object Edit1: TEdit
      Left = 10
      Top = 10
      TabOrder = 2
    end
    object Edit2: TEdit
      Left = 10
      Top = 40
      TabOrder = 1
    end
    object Edit3: TEdit
      Left = 10
      Top = 70
      TabOrder = 0
    end
  end
end
