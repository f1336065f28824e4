object MessageForm: TMessageForm
  Left = 192
  Top = 114
  Caption = '短信息集锦'
  ClientHeight = 474
  ClientWidth = 742
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  OnClose = FormClose
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 29
    Width = 742
    Height = 144
    Align = alClient
    TabOrder = 0
    object Panel3: TPanel
      Left = 1
      Top = 40
      Width = 740
      Height = 103
      Align = alBottom
      TabOrder = 1
      object Memo1: TMemo
        Left = 1
        Top = 1
        Width = 738
        Height = 101
        Align = alClient
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        Lines.Strings = (
          'Memo1')
        ParentFont = False
        TabOrder = 0
      end
    end
    object Panel4: TPanel
      Left = 1
      Top = 1
      Width = 740
      Height = 39
      Align = alClient
      TabOrder = 0
      object Label1: TLabel
        Left = 8
        Top = 14
        Width = 24
        Height = 13
        Caption = '节日'
      end
      object Label7: TLabel
        Left = 121
        Top = 14
        Width = 32
        Height = 13
        AutoSize = False
        Caption = '日期'
      end
      object Label2: TLabel
        Left = 239
        Top = 14
        Width = 24
        Height = 13
        Caption = '对象'
      end
      object Label3: TLabel
        Left = 358
        Top = 14
        Width = 24
        Height = 13
        Caption = '作者'
      end
      object Label4: TLabel
        Left = 491
        Top = 14
        Width = 27
        Height = 13
        Caption = '地址:'
      end
      object Label6: TLabel
        Left = 626
        Top = 16
        Width = 27
        Height = 13
        Caption = '总数:'
      end
      object Edit1: TEdit
        Left = 33
        Top = 6
        Width = 80
        Height = 28
        BorderStyle = bsNone
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 4
        Text = 'Edit1'
      end
      object Edit5: TEdit
        Left = 156
        Top = 6
        Width = 80
        Height = 28
        BorderStyle = bsNone
        TabOrder = 3
      end
      object Edit2: TEdit
        Left = 274
        Top = 6
        Width = 80
        Height = 28
        BorderStyle = bsNone
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 2
        Text = 'Edit2'
      end
      object Edit3: TEdit
        Left = 390
        Top = 6
        Width = 80
        Height = 28
        BorderStyle = bsNone
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 1
        Text = 'Edit3'
      end
      object Edit4: TEdit
        Left = 522
        Top = 6
        Width = 80
        Height = 28
        BorderStyle = bsNone
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        TabOrder = 0
        Text = 'Edit4'
      end
      object MessageCount: TEdit
        Left = 669
        Top = 11
        Width = 40
        Height = 21
        BorderStyle = bsNone
        Color = clNone
        Enabled = False
        TabOrder = 5
        Text = 'MessageCount'
      end
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 173
    Width = 742
    Height = 301
    Align = alBottom
    TabOrder = 1
    object DBGrid1: TDBGrid
      Left = 1
      Top = 1
      Width = 740
      Height = 299
      Align = alClient
      DataSource = adodm.dsMessage
      Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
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
          FieldName = '内容'
          Title.Caption = '内容'
          Width = 500
        end
        item
          FieldName = '日期'
          Title.Caption = '日期'
        end
        item
          FieldName = '节日'
          Title.Caption = '节日'
          Width = 30
        end
        item
          FieldName = '对象'
          Title.Caption = '对象'
        end
        item
          FieldName = '地址'
          Title.Caption = '地址'
          Width = 30
        end
        item
          FieldName = '作者、来源'
          Title.Caption = '作者、来源'
          Width = 60
        end>
    end
  end
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 742
    Height = 29
    Align = alTop
    Caption = 'ToolBar1'
    TabOrder = 2
    object btFirst: TBitBtn
      Left = 0
      Top = 2
      Width = 60
      Height = 22
      Caption = '第一条'
      TabOrder = 0
      OnClick = btFirstClick
    end
    object btPrior: TBitBtn
      Left = 60
      Top = 2
      Width = 60
      Height = 22
      Caption = '上一条'
      TabOrder = 1
      OnClick = btPriorClick
    end
    object btNext: TBitBtn
      Left = 120
      Top = 2
      Width = 60
      Height = 22
      Caption = '下一条'
      TabOrder = 2
      OnClick = btNextClick
    end
    object btLast: TBitBtn
      Left = 180
      Top = 2
      Width = 60
      Height = 22
      Caption = '最后一条'
      TabOrder = 3
      OnClick = btLastClick
    end
    object btNew: TBitBtn
      Left = 240
      Top = 2
      Width = 60
      Height = 22
      Caption = '新增加'
      TabOrder = 6
      OnClick = btNewClick
    end
    object btAdd: TBitBtn
      Left = 300
      Top = 2
      Width = 60
      Height = 22
      Caption = '增加'
      Enabled = False
      TabOrder = 4
      OnClick = btAddClick
    end
    object btDelete: TBitBtn
      Left = 360
      Top = 2
      Width = 60
      Height = 22
      Caption = '删除'
      TabOrder = 5
      OnClick = btDeleteClick
    end
  end
end
