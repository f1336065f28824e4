object NorvexForm: TNorvexForm
  Left = 192
  Top = 107
  Width = 553
  Height = 389
  Caption = 'NorvexForm'
  Color = clWindow
  Ctl3D = False
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnCanResize = FormCanResize
  OnCreate = FormCreate
  OnResize = FormResize
  PixelsPerInch = 96
  TextHeight = 12
  object ImageTop: TImage
    Left = 0
    Top = 0
    Width = 536
    Height = 50
    OnDblClick = ImageTopDblClick
    OnMouseDown = ImageTopMouseDown
    OnMouseMove = ImageTopMouseMove
    OnMouseUp = ImageTopMouseUp
  end
  object ImageLeft: TImage
    Left = 0
    Top = 40
    Width = 12
    Height = 297
    Picture.File = 'pictures/frame_left.bmp'
  end
  object ImageLeftTop: TImage
    Left = 0
    Top = 0
    Width = 85
    Height = 50
    AutoSize = True
  end
  object ImageRightTop: TImage
    Left = 436
    Top = 0
    Width = 100
    Height = 50
    AutoSize = True
  end
  object ImageRight: TImage
    Left = 523
    Top = 48
    Width = 13
    Height = 281
    Picture.File = 'pictures/frame_right.bmp'
  end
  object ImageBottom: TImage
    Left = 0
    Top = 320
    Width = 529
    Height = 12
    Picture.File = 'pictures/frame_bottom.bmp'
  end
  object LabelCaption: TLabel
    Left = 85
    Top = 10
    Width = 72
    Height = 12
    Caption = 'LabelCaption'
    Font.Charset = GB2312_CHARSET
    Font.Color = clWhite
    Font.Height = -12
    Font.Name = '宋体'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object ImageIcon: TImage
    Left = 8
    Top = 4
    Width = 20
    Height = 20
    Center = True
    Stretch = True
    Transparent = True
    OnDblClick = ImageIconDblClick
    Picture.File = 'pictures/icon_title.bmp'
  end
  object ImageMax: TImage
    Left = 424
    Top = 6
    Width = 17
    Height = 19
    AutoSize = True
    Hint = '最大化'
    ParentShowHint = False
    ShowHint = True
    OnClick = ImageMaxClick
    Picture.File = 'pictures/button_max.bmp'
  end
  object ImageMin: TImage
    Left = 404
    Top = 5
    Width = 17
    Height = 19
    AutoSize = True
    Hint = '最小化'
    ParentShowHint = False
    ShowHint = True
    OnClick = ImageMinClick
    Picture.File = 'pictures/button_min.bmp'
  end
  object ImageNormal: TImage
    Left = 448
    Top = 5
    Width = 17
    Height = 19
    AutoSize = True
    Hint = '还原'
    ParentShowHint = False
    ShowHint = True
    Visible = False
    OnClick = ImageNormalClick
    Picture.File = 'pictures/button_restore.bmp'
  end
  object ImageClose: TImage
    Left = 475
    Top = 5
    Width = 17
    Height = 19
    AutoSize = True
    Hint = '关闭'
    ParentShowHint = False
    ShowHint = True
    OnClick = ImageCloseClick
    Picture.File = 'pictures/button_close.bmp'
  end
  object ImageDeactiveLeftTop: TImage
    Left = 16
    Top = 64
    Width = 81
    Height = 50
    Visible = False
    Picture.File = 'pictures/frame_lefttop_inactive.bmp'
  end
  object ImageDeactiveTop: TImage
    Left = 88
    Top = 64
    Width = 377
    Height = 50
    Visible = False
    Picture.File = 'pictures/frame_top_inactive.bmp'
  end
  object ImageDeactiveRightTop: TImage
    Left = 424
    Top = 64
    Width = 100
    Height = 50
    Visible = False
    Picture.File = 'pictures/frame_righttop_inactive.bmp'
  end
  object ImageActiveTop: TImage
    Left = 56
    Top = 128
    Width = 425
    Height = 50
    Visible = False
    OnDblClick = ImageTopDblClick
    OnMouseDown = ImageTopMouseDown
    OnMouseMove = ImageTopMouseMove
    OnMouseUp = ImageTopMouseUp
    Picture.File = 'pictures/frame_top_active.bmp'
  end
  object ImageActiveLeftTop: TImage
    Left = 16
    Top = 128
    Width = 85
    Height = 50
    Visible = False
    Picture.File = 'pictures/frame_lefttop_active.bmp'
  end
  object ImageActiveRightTop: TImage
    Left = 428
    Top = 128
    Width = 100
    Height = 50
    Visible = False
    Picture.File = 'pictures/frame_righttop_active.bmp'
  end
  object ImageActiveMenubar: TImage
    Left = 40
    Top = 184
    Width = 185
    Height = 17
    Visible = False
    Picture.File = 'pictures/menubar_active.bmp'
  end
  object ImageDeactiveMenubar: TImage
    Left = 40
    Top = 208
    Width = 185
    Height = 17
    Visible = False
    Picture.File = 'pictures/menubar_inactive.bmp'
  end
  object ImageLeftBottom: TImage
    Left = 0
    Top = 320
    Width = 10
    Height = 12
    Picture.File = 'pictures/frame_leftbottom.bmp'
  end
  object ImageRightBottom: TImage
    Left = 523
    Top = 320
    Width = 13
    Height = 12
    AutoSize = True
    Picture.File = 'pictures/frame_rightbottom.bmp'
  end
  object PanelBkGnd: TPanel
    Left = 10
    Top = 56
    Width = 514
    Height = 265
    BevelOuter = bvNone
    Caption = ''
    Ctl3D = True
    ParentCtl3D = False
    TabOrder = 0
  end
  object CoolBar: TCoolBar
    Left = 80
    Top = 25
    Width = 345
    Height = 17
    Align = alNone
    AutoSize = True
    BandBorderStyle = bsNone
    BandMaximize = bmNone
    Bands = <
      item
        Control = MenuBar
        ImageIndex = -1
        MinHeight = 17
        Width = 345
      end>
    EdgeBorders = []
    EdgeInner = esNone
    EdgeOuter = esNone
    object MenuBar: TMenuBar
      Left = 9
      Top = 0
      Width = 332
      Height = 17
      Caption = 'MenuBar'
      Flat = True
      ShowCaptions = True
      TabOrder = 0
      Transparent = True
    end
  end
end
