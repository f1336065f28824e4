object PruvoKVRForm: TPruvoKVRForm
  Left = 192
  Top = 114
  Width = 796
  Height = 554
  Caption = 'PruvoKelvaro'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.File = 'pictures/mainicon.ico'
  OldCreateOrder = False
  OnClose = FormClose
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Panel7: TPanel
    Left = 0
    Top = 0
    Width = 788
    Height = 520
    Align = alClient
    TabOrder = 0
    object Panel1: TPanel
      Left = 1
      Top = 1
      Width = 786
      Height = 290
      Align = alTop
      TabOrder = 0
      object Label1: TLabel
        Left = 8
        Top = 9
        Width = 12
        Height = 13
        Caption = 'ID'
      end
      object Edit_ID: TEdit
        Left = 39
        Top = 1
        Width = 40
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        Enabled = False
        TabOrder = 0
      end
      object Label2: TLabel
        Left = 83
        Top = 9
        Width = 24
        Height = 13
        Caption = '姓名'
      end
      object Edit_name: TEdit
        Left = 110
        Top = 1
        Width = 80
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        PopupMenu = PopMenuPY
        ShowHint = True
        TabOrder = 1
      end
      object Label3: TLabel
        Left = 8
        Top = 34
        Width = 24
        Height = 13
        Caption = '类别'
      end
      object Edit_Category: TEdit
        Left = 40
        Top = 26
        Width = 96
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        Enabled = False
        TabOrder = 2
      end
      object SpeedButton1: TSpeedButton
        Left = 138
        Top = 24
        Width = 23
        Height = 22
        Hint = '请选择类别!'
        Glyph.File = 'pictures/glyph_category.bmp'
        ParentShowHint = False
        ShowHint = True
        OnClick = SpeedButton1Click
      end
      object Label4: TLabel
        Left = 8
        Top = 59
        Width = 30
        Height = 13
        Caption = 'Birth'
      end
      object Edit_Birth: TEdit
        Left = 40
        Top = 51
        Width = 96
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        Enabled = False
        TabOrder = 3
      end
      object SpeedButton2: TSpeedButton
        Left = 138
        Top = 51
        Width = 23
        Height = 22
        Hint = '请选择日期!'
        Glyph.File = 'pictures/glyph_calendar.bmp'
        ParentShowHint = False
        ShowHint = True
        OnClick = SpeedButton2Click
      end
      object Label5: TLabel
        Left = 7
        Top = 85
        Width = 24
        Height = 13
        Caption = '属相'
      end
      object Edit_ShuXiang: TComboBox
        Left = 40
        Top = 77
        Width = 40
        Height = 21
        ItemHeight = 13
        DropDownCount = 12
        Items.Strings = (
          '鼠'
          '牛'
          '虎'
          '兔'
          '龙'
          '蛇'
          '马'
          '羊'
          '猴'
          '鸡'
          '狗'
          '猪'
        )
        TabOrder = 4
      end
      object Label6: TLabel
        Left = 8
        Top = 111
        Width = 18
        Height = 13
        Caption = 'Age'
      end
      object Edit_Age: TEdit
        Left = 40
        Top = 103
        Width = 40
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        Hint = '年龄'
        ShowHint = True
        TabOrder = 5
      end
      object Label7: TLabel
        Left = 108
        Top = 85
        Width = 24
        Height = 13
        Caption = '性别'
      end
      object Edit_Sex: TComboBox
        Left = 148
        Top = 78
        Width = 40
        Height = 21
        ItemHeight = 13
        Items.Strings = (
          '男'
          '女'
          'X'
        )
        TabOrder = 6
      end
      object Label8: TLabel
        Left = 108
        Top = 111
        Width = 24
        Height = 13
        Caption = '血型'
      end
      object Edit_XueXing: TComboBox
        Left = 147
        Top = 104
        Width = 40
        Height = 21
        ItemHeight = 13
        Items.Strings = (
          'O'
          'A'
          'B'
          'AB'
          'X'
        )
        TabOrder = 7
      end
      object Label9: TLabel
        Left = 8
        Top = 137
        Width = 24
        Height = 13
        Caption = '身高'
      end
      object Label10: TLabel
        Left = 84
        Top = 136
        Width = 12
        Height = 13
        Caption = 'Cm'
      end
      object Edit_Height: TEdit
        Left = 40
        Top = 129
        Width = 40
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 8
      end
      object Label11: TLabel
        Left = 108
        Top = 137
        Width = 36
        Height = 13
        Caption = '体重kg'
      end
      object Edit_Weight: TEdit
        Left = 147
        Top = 129
        Width = 40
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 9
      end
      object Label12: TLabel
        Left = 8
        Top = 163
        Width = 54
        Height = 13
        Caption = '毕业年份:'
      end
      object Label13: TLabel
        Left = 128
        Top = 160
        Width = 36
        Height = 13
        Caption = '(数字)'
      end
      object Edit11: TEdit
        Left = 66
        Top = 155
        Width = 55
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        MaxLength = 4
        TabOrder = 10
      end
      object Label14: TLabel
        Left = 8
        Top = 189
        Width = 24
        Height = 13
        Caption = '学校'
      end
      object Edit_School: TEdit
        Left = 66
        Top = 181
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 11
      end
      object Label15: TLabel
        Left = 8
        Top = 214
        Width = 24
        Height = 13
        Caption = '专业'
      end
      object Edit13: TEdit
        Left = 66
        Top = 206
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 12
      end
      object Label16: TLabel
        Left = 8
        Top = 239
        Width = 24
        Height = 13
        Caption = '学历'
      end
      object Edit14: TEdit
        Left = 66
        Top = 231
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 13
      end
      object Label17: TLabel
        Left = 208
        Top = 9
        Width = 36
        Height = 13
        Caption = 'Mobile'
      end
      object Edit_Mobile: TEdit
        Left = 249
        Top = 1
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 14
      end
      object Label18: TLabel
        Left = 208
        Top = 34
        Width = 12
        Height = 13
        Caption = 'QQ'
      end
      object Edit_QQ: TEdit
        Left = 249
        Top = 26
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 15
      end
      object Label19: TLabel
        Left = 208
        Top = 59
        Width = 36
        Height = 13
        Caption = 'E-mail'
      end
      object Edit_Email: TEdit
        Left = 249
        Top = 51
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 16
      end
      object Label20: TLabel
        Left = 208
        Top = 85
        Width = 18
        Height = 13
        Caption = 'Tel'
      end
      object Edit_Tel: TEdit
        Left = 249
        Top = 77
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 17
      end
      object Label21: TLabel
        Left = 208
        Top = 111
        Width = 24
        Height = 13
        Caption = '籍贯'
      end
      object Edit19: TEdit
        Left = 249
        Top = 103
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 18
      end
      object Label22: TLabel
        Left = 208
        Top = 137
        Width = 36
        Height = 13
        Caption = 'Addres'
      end
      object Edit_Addres: TEdit
        Left = 249
        Top = 129
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        Hint = '目前住址!'
        ShowHint = True
        TabOrder = 19
      end
      object Label23: TLabel
        Left = 207
        Top = 163
        Width = 24
        Height = 13
        Caption = '特长'
      end
      object Edit21: TEdit
        Left = 249
        Top = 155
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 20
      end
      object Label24: TLabel
        Left = 207
        Top = 189
        Width = 24
        Height = 13
        Caption = '性格'
      end
      object Edit22: TEdit
        Left = 249
        Top = 181
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 21
      end
      object Label25: TLabel
        Left = 207
        Top = 214
        Width = 24
        Height = 13
        Caption = '特征'
      end
      object Edit23: TEdit
        Left = 249
        Top = 206
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 22
      end
      object Label26: TLabel
        Left = 207
        Top = 239
        Width = 24
        Height = 13
        Caption = '爱好'
      end
      object Edit24: TEdit
        Left = 249
        Top = 231
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 23
      end
      object Label27: TLabel
        Left = 400
        Top = 9
        Width = 24
        Height = 13
        Caption = '行业'
      end
      object Edit25: TEdit
        Left = 456
        Top = 1
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 24
      end
      object Label28: TLabel
        Left = 400
        Top = 34
        Width = 48
        Height = 13
        Caption = '工作单位'
      end
      object Edit_Company: TEdit
        Left = 456
        Top = 26
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 25
      end
      object Label29: TLabel
        Left = 400
        Top = 59
        Width = 48
        Height = 13
        Caption = '单位地址'
      end
      object Edit_ComAdd: TEdit
        Left = 456
        Top = 51
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 26
      end
      object Label30: TLabel
        Left = 400
        Top = 85
        Width = 24
        Height = 13
        Caption = '职务'
      end
      object Edit28: TEdit
        Left = 456
        Top = 77
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 27
      end
      object Label31: TLabel
        Left = 400
        Top = 111
        Width = 48
        Height = 13
        Caption = '办公电话'
      end
      object Edit_Office: TEdit
        Left = 456
        Top = 103
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 28
      end
      object Label32: TLabel
        Left = 400
        Top = 137
        Width = 18
        Height = 13
        Caption = 'Fax'
      end
      object Edit_Fax: TEdit
        Left = 456
        Top = 129
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 29
      end
      object Label33: TLabel
        Left = 400
        Top = 163
        Width = 30
        Height = 13
        Caption = 'Http:'
      end
      object Edit_Http: TEdit
        Left = 456
        Top = 155
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 30
      end
      object Label34: TLabel
        Left = 398
        Top = 189
        Width = 48
        Height = 13
        Caption = '结识时间'
      end
      object Edit_SeeTime: TEdit
        Left = 456
        Top = 181
        Width = 90
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 31
      end
      object SpeedButton3: TSpeedButton
        Left = 554
        Top = 180
        Width = 23
        Height = 22
        Hint = '请选择日期!'
        Glyph.File = 'pictures/glyph_calendar.bmp'
        ParentShowHint = False
        ShowHint = True
        OnClick = SpeedButton3Click
      end
      object Label35: TLabel
        Left = 398
        Top = 214
        Width = 48
        Height = 13
        Caption = '结识地点'
      end
      object Edit_SeeAdd: TEdit
        Left = 456
        Top = 206
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 32
      end
      object Label36: TLabel
        Left = 398
        Top = 239
        Width = 24
        Height = 13
        Caption = '原因'
      end
      object Edit_SeeWhy: TEdit
        Left = 456
        Top = 231
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 33
      end
      object Label37: TLabel
        Left = 600
        Top = 16
        Width = 24
        Height = 13
        Caption = '关系'
      end
      object Edit35: TEdit
        Left = 654
        Top = 7
        Width = 121
        Height = 21
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        ShowHint = True
        TabOrder = 34
      end
      object Label38: TLabel
        Left = 600
        Top = 88
        Width = 30
        Height = 13
        Caption = '照片:'
      end
      object Image1: TImage
        Left = 627
        Top = 103
        Width = 150
        Height = 150
      end
      object btMore: TButton
        Left = 654
        Top = 40
        Width = 73
        Height = 25
        Caption = '更多备注'
        TabOrder = 35
        OnClick = btMoreClick
      end
      object Panel3: TPanel
        Left = 1
        Top = 259
        Width = 784
        Height = 30
        Align = alBottom
        TabOrder = 36
        object btFirst: TButton
          Left = 0
          Top = 5
          Width = 60
          Height = 22
          Caption = '第一条'
          TabOrder = 0
          OnClick = btFirstClick
        end
        object btForward: TButton
          Left = 59
          Top = 5
          Width = 60
          Height = 22
          Caption = '上一条'
          TabOrder = 1
          OnClick = btForwardClick
        end
        object btNext: TButton
          Left = 118
          Top = 5
          Width = 60
          Height = 22
          Caption = '下一条'
          TabOrder = 2
          OnClick = btNextClick
        end
        object btLast: TButton
          Left = 178
          Top = 5
          Width = 60
          Height = 22
          Caption = '最后一条'
          TabOrder = 3
          OnClick = btLastClick
        end
        object btNew: TButton
          Left = 239
          Top = 5
          Width = 60
          Height = 22
          Caption = '新增'
          TabOrder = 4
          OnClick = btNewClick
        end
        object btAdd: TButton
          Left = 297
          Top = 5
          Width = 60
          Height = 22
          Caption = '增加'
          Enabled = False
          TabOrder = 5
          OnClick = btAddClick
        end
        object btEdit: TButton
          Left = 357
          Top = 5
          Width = 60
          Height = 22
          Caption = '修改'
          TabOrder = 6
          OnClick = btEditClick
        end
        object btDelet: TButton
          Left = 417
          Top = 5
          Width = 60
          Height = 22
          Caption = '删除'
          TabOrder = 7
          OnClick = btDeletClick
        end
        object btSelect: TButton
          Left = 476
          Top = 5
          Width = 60
          Height = 22
          Caption = '查询'
          TabOrder = 8
          OnClick = btSelectClick
        end
        object cbName: TCheckBox
          Left = 548
          Top = 5
          Width = 50
          Height = 17
          Caption = '姓名'
          TabOrder = 9
          OnClick = cbNameClick
        end
        object cbCategory: TCheckBox
          Left = 598
          Top = 5
          Width = 50
          Height = 17
          Caption = '类别'
          TabOrder = 10
          OnClick = cbCategoryClick
        end
        object cbMobile: TCheckBox
          Left = 648
          Top = 5
          Width = 50
          Height = 17
          Caption = '手机'
          TabOrder = 11
          OnClick = cbMobileClick
        end
        object cbAll: TCheckBox
          Left = 696
          Top = 3
          Width = 50
          Height = 17
          Caption = 'All'
          TabOrder = 12
          OnClick = cbAllClick
        end
        object Count: TEdit
          Left = 734
          Top = 3
          Width = 40
          Height = 21
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlue
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = []
          ParentFont = False
          Enabled = False
          TabOrder = 13
        end
      end
      object Panel_More: TPanel
        Left = 281
        Top = 4
        Width = 500
        Height = 280
        BevelOuter = bvNone
        BorderStyle = bsSingle
        BorderWidth = 2
        Color = clGreen
        TabOrder = 37
        Visible = False
        object Panel4: TPanel
          Left = 3
          Top = 3
          Width = 185
          Height = 274
          Align = alLeft
          TabOrder = 0
          object Label39: TLabel
            Left = 7
            Top = 4
            Width = 24
            Height = 13
            Caption = '简历'
          end
          object Memo_List: TMemo
            Left = 1
            Top = 23
            Width = 183
            Height = 250
            Align = alBottom
            TabOrder = 0
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clBlue
            Font.Height = -11
            Font.Name = 'MS Sans Serif'
            Font.Style = []
            ParentFont = False
          end
        end
        object Panel6: TPanel
          Left = 188
          Top = 3
          Width = 124
          Height = 274
          Align = alClient
          TabOrder = 1
          object Label40: TLabel
            Left = 7
            Top = 5
            Width = 24
            Height = 13
            Caption = '备注'
          end
          object Memo_Mask: TMemo
            Left = 1
            Top = 23
            Width = 122
            Height = 250
            Align = alBottom
            TabOrder = 0
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clBlue
            Font.Height = -11
            Font.Name = 'MS Sans Serif'
            Font.Style = []
            ParentFont = False
          end
        end
        object Panel5: TPanel
          Left = 312
          Top = 3
          Width = 185
          Height = 274
          Align = alRight
          TabOrder = 2
          object Label41: TLabel
            Left = 7
            Top = 13
            Width = 36
            Height = 13
            Caption = '交往史'
          end
          object Memo_History: TMemo
            Left = 8
            Top = 32
            Width = 169
            Height = 129
            TabOrder = 0
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clBlue
            Font.Height = -11
            Font.Name = 'MS Sans Serif'
            Font.Style = []
            ParentFont = False
          end
          object Label42: TLabel
            Left = 7
            Top = 169
            Width = 24
            Height = 13
            Caption = '评语'
          end
          object Memo_1: TMemo
            Left = 8
            Top = 184
            Width = 170
            Height = 90
            TabOrder = 1
            Font.Charset = DEFAULT_CHARSET
            Font.Color = clBlue
            Font.Height = -11
            Font.Name = 'MS Sans Serif'
            Font.Style = []
            ParentFont = False
          end
          object btRe: TButton
            Left = 102
            Top = 5
            Width = 75
            Height = 25
            Caption = '返回'
            TabOrder = 2
            OnClick = btReClick
          end
        end
      end
    end
    object Panel2: TPanel
      Left = 1
      Top = 291
      Width = 786
      Height = 228
      Align = alClient
      TabOrder = 1
      object DBGrid1: TDBGrid
        Left = 1
        Top = 1
        Width = 784
        Height = 226
        Align = alClient
        DataSource = adodm.dsSelect
        Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect]
        ReadOnly = True
        TabOrder = 0
        TitleFont.Charset = DEFAULT_CHARSET
        TitleFont.Color = clWindowText
        TitleFont.Height = -11
        TitleFont.Name = 'MS Sans Serif'
        TitleFont.Style = []
        OnCellClick = DBGrid1CellClick
        Columns = <
          item
            FieldName = 'ID'
            Title.Caption = 'ID'
            Width = 26
          end
          item
            FieldName = '姓名'
            Title.Caption = '姓名'
            Width = 60
          end
          item
            FieldName = '性别'
            Title.Caption = '性别'
            Width = 36
          end
          item
            FieldName = '类别'
            Title.Caption = '类别'
            Width = 60
          end
          item
            FieldName = '移动电话'
            Title.Caption = '移动电话'
            Width = 90
          end
          item
            FieldName = 'QQ'
            Title.Caption = 'QQ'
            Width = 80
          end
          item
            FieldName = 'E-Mail'
            Title.Caption = 'E-Mail'
            Width = 120
          end
          item
            FieldName = '固定电话'
            Title.Caption = '固定电话'
            Width = 90
          end
          item
            FieldName = '籍贯'
            Title.Caption = '籍贯'
            Width = 80
          end
          item
            FieldName = '目前住址'
            Title.Caption = '目前住址'
            Width = 140
          end
          item
            FieldName = '行业'
            Title.Caption = '行业'
            Width = 70
          end
          item
            FieldName = '工作单位'
            Title.Caption = '工作单位'
            Width = 120
          end
          item
            FieldName = '工作地址'
            Title.Caption = '工作地址'
            Width = 140
          end
          item
            FieldName = '职务'
            Title.Caption = '职务'
            Width = 70
          end
          item
            FieldName = '办公电话'
            Title.Caption = '办公电话'
            Width = 90
          end
          item
            FieldName = '传真'
            Title.Caption = '传真'
            Width = 90
          end
          item
            FieldName = '网址'
            Title.Caption = '网址'
            Width = 120
          end
          item
            FieldName = '结识时间'
            Title.Caption = '结识时间'
            Width = 70
          end
          item
            FieldName = '结识地点'
            Title.Caption = '结识地点'
            Width = 90
          end
          item
            FieldName = '结识原因'
            Title.Caption = '结识原因'
            Width = 90
          end
          item
            FieldName = '关系'
            Title.Caption = '关系'
            Width = 60
          end
          item
            FieldName = '交往关系史'
            Title.Caption = '交往关系史'
            Width = 120
          end
          item
            FieldName = '毕业时间'
            Title.Caption = '毕业时间'
            Width = 60
          end
          item
            FieldName = '毕业院校'
            Title.Caption = '毕业院校'
            Width = 100
          end
          item
            FieldName = '专业'
            Title.Caption = '专业'
            Width = 100
          end
          item
            FieldName = '学历'
            Title.Caption = '学历'
            Width = 50
          end
          item
            FieldName = '出生日期'
            Title.Caption = '出生日期'
            Width = 70
          end
          item
            FieldName = '属相'
            Title.Caption = '属相'
            Width = 36
          end
          item
            FieldName = '年龄'
            Title.Caption = '年龄'
            Width = 36
          end
          item
            FieldName = '身高'
            Title.Caption = '身高'
            Width = 36
          end
          item
            FieldName = '血型'
            Title.Caption = '血型'
            Width = 36
          end
          item
            FieldName = '体重'
            Title.Caption = '体重'
            Width = 36
          end
          item
            FieldName = '爱好'
            Title.Caption = '爱好'
            Width = 90
          end
          item
            FieldName = '性格'
            Title.Caption = '性格'
            Width = 90
          end
          item
            FieldName = '特长'
            Title.Caption = '特长'
            Width = 90
          end
          item
            FieldName = '特征'
            Title.Caption = '特征'
            Width = 90
          end
          item
            FieldName = '评语'
            Title.Caption = '评语'
            Width = 120
          end
          item
            FieldName = '简历'
            Title.Caption = '简历'
            Width = 120
          end
          item
            FieldName = '备注'
            Title.Caption = '备注'
            Width = 120
          end>
      end
    end
  end
  object PopMenuPY: TPopupMenu
    Left = 176
    Top = 8
    object nPinYin: TMenuItem
      Caption = '不会汉字！用拼音吧！'
      Bitmap.File = 'pictures/glyph_pinyin.bmp'
      OnClick = nPinYinClick
    end
  end
end
