object MenuBarHost: TMenuBarHost
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Menu bar'
  ClientHeight = 100
  ClientWidth = 500
  Color = clWhite
  Font.Name = '宋体'
  Font.Height = -12
  object MenuBar: TMenuBar
    Left = 9
    Top = 0
    Width = 480
    Height = 17
    Caption = 'MenuBar'
    Flat = True
    Menu = MainMenu1
    ShowCaptions = True
    TabOrder = 0
    Transparent = True
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = 'File'
      OnClick = ItemClick
      object Exit1: TMenuItem
        Caption = 'Exit'
        OnClick = ItemClick
      end
    end
    object Kelvaro1: TMenuItem
      Caption = 'Kelvaro'
      OnClick = ItemClick
    end
    object Message1: TMenuItem
      Caption = '短信息'
      OnClick = ItemClick
    end
    object Set1: TMenuItem
      Caption = '设置选项'
      object CateGory1: TMenuItem
        Caption = '联系人类别设置'
        OnClick = ItemClick
      end
      object SpeedBar1: TMenuItem
        Caption = '创建快捷方式'
        OnClick = ItemClick
      end
    end
    object Help1: TMenuItem
      Caption = 'Help'
      object About1: TMenuItem
        Caption = 'About'
        OnClick = ItemClick
      end
      object Welcome1: TMenuItem
        Caption = 'Welcome'
        OnClick = ItemClick
      end
    end
  end
  object OtherMenu: TMainMenu
    object Tools1: TMenuItem
      Caption = 'Tools'
      OnClick = ItemClick
    end
    object Window1: TMenuItem
      Caption = 'Window'
      OnClick = ItemClick
    end
  end
end
