inherited CreateSpeedForm: TCreateSpeedForm
  BorderStyle = bsDialog
  Caption = '创建快捷方式'
  ClientHeight = 273
  PixelsPerInch = 96
  TextHeight = 12
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 300
    Height = 200
    object GroupBox1: TGroupBox
      Left = 56
      Top = 24
      Width = 185
      Height = 121
      Caption = '创建快捷方式'
      ParentColor = True
      TabOrder = 0
      OnMouseDown = GroupBox1MouseDown
      object btDesktop: TBitBtn
        Left = 31
        Top = 16
        Width = 120
        Height = 25
        Caption = '我的桌面'
        TabOrder = 0
        OnClick = btDesktopClick
      end
      object btProgram: TBitBtn
        Left = 31
        Top = 48
        Width = 120
        Height = 25
        Caption = '程序菜单'
        TabOrder = 1
        OnClick = btProgramClick
        Glyph.File = 'pictures/glyph_startmenu.bmp'
        NumGlyphs = 3
      end
      object btStart: TBitBtn
        Left = 31
        Top = 88
        Width = 120
        Height = 25
        Caption = '启动菜单'
        TabOrder = 2
        OnClick = btStartClick
      end
    end
    object btOk: TBitBtn
      Left = 112
      Top = 160
      Width = 75
      Height = 25
      Caption = 'OK'
      ModalResult = 1
      TabOrder = 1
    end
  end
end
