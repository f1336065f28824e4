inherited SkinMain: TSkinMain
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'SkinMain'
  ClientHeight = 596
  ClientWidth = 713
  Menu = TestMenu
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 800
    Height = 70
  end
  object TestMenu: TMainMenu
    object Item0: TMenuItem
      Caption = 'File'
    end
    object Item1: TMenuItem
      Caption = 'Kelvaro'
    end
    object Item2: TMenuItem
      Caption = '短信息'
    end
    object Item3: TMenuItem
      Caption = '设置选项'
    end
    object Item4: TMenuItem
      Caption = 'Help'
    end
  end
end
