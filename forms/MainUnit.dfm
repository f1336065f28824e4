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
        OnClick = CateGory1Click
      end
      object SpeedBar1: TMenuItem
        Caption = '创建快捷方式'
        OnClick = SpeedBar1Click
      end
    end
    object Help1: TMenuItem
      Caption = 'Help'
      object About1: TMenuItem
        Caption = 'About'
        OnClick = About1Click
      end
      object Welcome1: TMenuItem
        Caption = 'Welcome'
        OnClick = Welcome1Click
      end
    end
  end
  object BarPopupMenu1: TBarPopupMenu
    OwnerDraw = True
    VerticalFont.Charset = DEFAULT_CHARSET
    VerticalFont.Color = clWhite
    VerticalFont.Height = -19
    VerticalFont.Name = 'Tahoma'
    VerticalFont.Style = [fsBold, fsItalic]
    VerticalText = 'Kelvaro'
    object Help2: TMenuItem
      Bitmap.File = 'pictures/tray_help.bmp'
      Caption = 'Help'
    end
    object About2: TMenuItem
      Bitmap.File = 'pictures/tray_about.bmp'
      Caption = 'About'
      OnClick = About1Click
    end
    object popShow1: TMenuItem
      Bitmap.File = 'pictures/tray_show.bmp'
      Caption = 'Show'
      OnClick = popShow1Click
    end
    object popSet2: TMenuItem
      Bitmap.File = 'pictures/tray_set.bmp'
      Caption = 'Set'
    end
    object popExit2: TMenuItem
      Bitmap.File = 'pictures/tray_exit.bmp'
      Caption = 'Exit'
      OnClick = ImageCloseClick
    end
  end
  object CoolTrayIcon1: TCoolTrayIcon
    CycleInterval = 0
    Icon.File = 'pictures/mainicon.ico'
    IconIndex = 0
    PopupMenu = BarPopupMenu1
    ShowHint = False
    OnClick = popShow1Click
  end
end
