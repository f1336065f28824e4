inherited MainForm: TMainForm
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Kelvaro'
  ClientHeight = 596
  ClientWidth = 713
  Menu = MainMenu1
  PixelsPerInch = 96
  TextHeight = 12
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited ImageRight: TImage
    Top = 40
  end
  inherited ImageBottom: TImage
    Left = 16
  end
  inherited ImageIcon: TImage
    Picture.File = 'pictures/mainicon.ico'
  end
  inherited ImageMax: TImage
    OnClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 800
    Height = 70
    DockSite = True
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = 'File'
      object Exit1: TMenuItem
        Caption = 'Exit'
        OnClick = ImageCloseClick
      end
    end
    object Kelvaro1: TMenuItem
      Caption = 'Kelvaro'
      OnClick = Kelvaro1Click
    end
    object Message1: TMenuItem
      Caption = '短信息'
      OnClick = Message1Click
    end
    object Set1: TMenuItem
      Caption = '设置选项'
      object CateGory1: TMenuItem
        Caption = '联系人类别设置'
      end
      object SpeedBar1: TMenuItem
        Caption = '创建快捷方式'
      end
    end
    object Help1: TMenuItem
      Caption = 'Help'
      object About1: TMenuItem
        Caption = 'About'
      end
      object Welcome1: TMenuItem
        Caption = 'Welcome'
        OnClick = Welcome1Click
      end
    end
  end
end
