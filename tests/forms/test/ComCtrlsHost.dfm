object ComCtrlsHost: TComCtrlsHost
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Tool bars'
  ClientHeight = 200
  ClientWidth = 400
  Color = clWhite
  Font.Name = 'Tahoma'
  Font.Height = -11
  object CoolBar: TCoolBar
    Left = 80
    Top = 25
    Width = 200
    Height = 30
    Align = alNone
    AutoSize = True
    BandBorderStyle = bsNone
    BandMaximize = bmNone
    Bands = <
      item
        Control = ToolBar1
        ImageIndex = -1
        MinHeight = 17
        Width = 200
      end>
    EdgeBorders = []
    EdgeInner = esNone
    EdgeOuter = esNone
    object ToolBar1: TToolBar
      Left = 9
      Top = 0
      Width = 332
      Height = 17
      Caption = 'ToolBar1'
      EdgeBorders = []
      Flat = True
      ShowCaptions = True
      TabOrder = 0
      Transparent = True
      object btFile: TToolButton
        AutoSize = True
        Grouped = True
        MenuItem = File1
      end
      object btEdit: TToolButton
        AutoSize = True
        Grouped = True
        MenuItem = Edit1
      end
      object btRun: TToolButton
        AutoSize = True
        Grouped = True
        MenuItem = Run1
      end
      object btHelp: TToolButton
        AutoSize = True
        Grouped = True
        MenuItem = Help1
      end
    end
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = 'File'
      OnClick = ItemClick
      object Open1: TMenuItem
        Caption = 'Open'
        OnClick = ItemClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Recent1: TMenuItem
        Caption = 'Recent'
        OnClick = ItemClick
        object One1: TMenuItem
          Caption = 'One'
          OnClick = ItemClick
        end
      end
      object Exit1: TMenuItem
        Caption = 'Exit'
        OnClick = ItemClick
      end
    end
    object Edit1: TMenuItem
      Caption = 'Edit'
      OnClick = ItemClick
      object Copy1: TMenuItem
        Caption = 'Copy'
        Enabled = False
        OnClick = ItemClick
      end
      object Paste1: TMenuItem
        Caption = 'Paste'
        OnClick = ItemClick
      end
    end
    object Run1: TMenuItem
      Caption = 'Run'
      OnClick = ItemClick
    end
    object Help1: TMenuItem
      Caption = 'Help'
      Hint = 'Help topics'
      OnClick = ItemClick
      object About1: TMenuItem
        Caption = 'About'
        OnClick = ItemClick
      end
    end
  end
end
