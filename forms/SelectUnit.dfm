inherited SelectForm: TSelectForm
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = '请选择要查询的选项'
  ClientHeight = 380
  PixelsPerInch = 96
  TextHeight = 12
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 430
    Height = 330
    object Panel2: TPanel
      Left = 0
      Top = 289
      Width = 430
      Height = 41
      Align = alBottom
      ParentColor = True
      TabOrder = 1
      object btOk: TBitBtn
        Left = 104
        Top = 7
        Width = 75
        Height = 25
        Caption = '确定(&O)'
        ModalResult = 1
        TabOrder = 0
        OnClick = btOkClick
      end
      object btCancel: TBitBtn
        Left = 275
        Top = 7
        Width = 75
        Height = 25
        Caption = '取消(&C)'
        ModalResult = 2
        TabOrder = 1
      end
    end
    object Panel1: TPanel
      Left = 0
      Top = 0
      Width = 430
      Height = 289
      Align = alClient
      ParentColor = True
      TabOrder = 0
      object Label1: TLabel
        Left = 77
        Top = 56
        Width = 120
        Height = 12
        AutoSize = False
        Caption = '请输入要查询的内容:'
      end
      object Edit1: TEdit
        Left = 197
        Top = 48
        Width = 145
        Height = 20
        TabOrder = 0
      end
      object sbDate: TSpeedButton
        Left = 344
        Top = 49
        Width = 23
        Height = 22
        Glyph.File = 'pictures/glyph_calendar.bmp'
        OnClick = sbDateClick
      end
      object GroupBox1: TGroupBox
        Left = 79
        Top = 104
        Width = 289
        Height = 145
        Caption = '请选择1项查询条件:'
        ParentColor = True
        TabOrder = 1
        object rbBirth: TRadioButton
          Left = 6
          Top = 26
          Width = 90
          Height = 17
          Caption = '生日'
          ParentColor = True
          TabOrder = 0
        end
        object rbTel: TRadioButton
          Left = 6
          Top = 47
          Width = 90
          Height = 17
          Caption = '家庭电话'
          ParentColor = True
          TabOrder = 1
        end
        object rbAddr: TRadioButton
          Left = 6
          Top = 74
          Width = 90
          Height = 17
          Caption = '目前住址'
          ParentColor = True
          TabOrder = 2
        end
        object rbHome: TRadioButton
          Left = 6
          Top = 98
          Width = 90
          Height = 17
          Caption = '籍贯'
          ParentColor = True
          TabOrder = 3
        end
        object rbQQ: TRadioButton
          Left = 6
          Top = 124
          Width = 90
          Height = 17
          Caption = 'QQ'
          ParentColor = True
          TabOrder = 4
        end
        object rbEmail: TRadioButton
          Left = 150
          Top = 22
          Width = 90
          Height = 17
          Caption = 'Email'
          ParentColor = True
          TabOrder = 5
        end
        object rbHy: TRadioButton
          Left = 150
          Top = 46
          Width = 90
          Height = 17
          Caption = '所从事行业'
          ParentColor = True
          TabOrder = 6
        end
        object rbCa: TRadioButton
          Left = 150
          Top = 72
          Width = 90
          Height = 17
          Caption = '公司地址'
          ParentColor = True
          TabOrder = 7
        end
        object rbSeeAddr: TRadioButton
          Left = 150
          Top = 98
          Width = 90
          Height = 17
          Caption = '结识地点'
          ParentColor = True
          TabOrder = 8
        end
        object rbSeeTime: TRadioButton
          Left = 150
          Top = 125
          Width = 113
          Height = 14
          Caption = '结识时间'
          ParentColor = True
          TabOrder = 9
        end
      end
    end
  end
end
