inherited SetCategoryForm: TSetCategoryForm
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = '联系人类别设置'
  OnCanResize = nil
  PixelsPerInch = 96
  TextHeight = 12
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 520
    object Panel2: TPanel
      Left = 0
      Top = 0
      Width = 260
      Height = 265
      Align = alClient
      TabOrder = 1
      object DBGrid1: TDBGrid
        Left = 1
        Top = 1
        Width = 258
        Height = 263
        Align = alClient
        DataSource = adodm.dsCategory
        Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
        TabOrder = 0
        TitleFont.Charset = GB2312_CHARSET
        TitleFont.Color = clWindowText
        TitleFont.Height = -12
        TitleFont.Name = '宋体'
        TitleFont.Style = []
        OnCellClick = DBGrid1CellClick
        Columns = <
          item
            Expanded = False
            FieldName = 'ID'
            Width = 20
            Visible = True
          end
          item
            Expanded = False
            FieldName = 'SmallCate'
            Title.Caption = '类别'
            Width = 100
            Visible = True
          end
          item
            Expanded = False
            FieldName = 'Mask'
            Title.Caption = '备注'
            Width = 100
            Visible = True
          end>
      end
    end
    object Panel1: TPanel
      Left = 260
      Top = 0
      Width = 260
      Height = 265
      Align = alRight
      TabOrder = 0
      object Label1: TLabel
        Left = 22
        Top = 31
        Width = 60
        Height = 13
        AutoSize = False
        Caption = '类别设置:'
      end
      object Label2: TLabel
        Left = 24
        Top = 64
        Width = 60
        Height = 13
        AutoSize = False
        Caption = '备注设置:'
      end
      object Category: TEdit
        Left = 112
        Top = 32
        Width = 121
        Height = 20
        TabOrder = 0
        Text = 'Category'
      end
      object Mask: TEdit
        Left = 112
        Top = 56
        Width = 121
        Height = 20
        TabOrder = 9
        Text = 'Mask'
      end
      object btFirst: TButton
        Left = 4
        Top = 132
        Width = 60
        Height = 22
        Caption = '第一条'
        TabOrder = 1
        OnClick = btFirstClick
      end
      object btForward: TButton
        Left = 63
        Top = 132
        Width = 60
        Height = 22
        Caption = '上一条'
        TabOrder = 2
        OnClick = btForwardClick
      end
      object btNext: TButton
        Left = 122
        Top = 132
        Width = 60
        Height = 22
        Caption = '下一条'
        TabOrder = 3
        OnClick = btNextClick
      end
      object btLast: TButton
        Left = 182
        Top = 132
        Width = 60
        Height = 22
        Caption = '最后一条'
        TabOrder = 4
        OnClick = btLastClick
      end
      object btNew: TButton
        Left = 3
        Top = 176
        Width = 60
        Height = 22
        Caption = '新增'
        TabOrder = 5
        OnClick = btNewClick
      end
      object btAdd: TButton
        Left = 61
        Top = 176
        Width = 60
        Height = 22
        Caption = '增加'
        Enabled = False
        TabOrder = 6
        OnClick = btAddClick
      end
      object btEdit: TButton
        Left = 121
        Top = 176
        Width = 60
        Height = 22
        Caption = '修改'
        TabOrder = 7
        OnClick = btEditClick
      end
      object btDelet: TButton
        Left = 181
        Top = 176
        Width = 60
        Height = 22
        Caption = '删除'
        TabOrder = 8
        OnClick = btDeletClick
      end
    end
  end
end
