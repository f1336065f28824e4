inherited SelectPY: TSelectPY
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = '输入拼音选择联系人!'
  ClientHeight = 343
  ClientWidth = 392
  PixelsPerInch = 96
  TextHeight = 12
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 370
    Height = 250
    object Panel1: TPanel
      Left = 0
      Top = 0
      Width = 370
      Height = 242
      Align = alClient
      TabOrder = 0
      object Panel3: TPanel
        Left = 1
        Top = 1
        Width = 185
        Height = 240
        Align = alLeft
        BevelInner = bvRaised
        BevelOuter = bvNone
        BevelWidth = 3
        BorderStyle = bsSingle
        TabOrder = 0
        object ListBox1: TListBox
          Left = 3
          Top = 3
          Width = 175
          Height = 230
          Align = alClient
          ItemHeight = 12
          TabOrder = 0
          OnClick = ListBox1Click
        end
      end
      object Panel4: TPanel
        Left = 184
        Top = 1
        Width = 185
        Height = 240
        Align = alRight
        TabOrder = 1
        object Label1: TLabel
          Left = 32
          Top = 16
          Width = 80
          Height = 12
          AutoSize = False
          Caption = '请输入拼音:'
        end
        object Label2: TLabel
          Left = 36
          Top = 67
          Width = 80
          Height = 12
          AutoSize = False
          Caption = '请选择:'
        end
        object Label3: TLabel
          Left = 88
          Top = 64
          Width = 36
          Height = 12
          Caption = 'Label3'
        end
        object ListBox2: TListBox
          Left = 32
          Top = 84
          Width = 121
          Height = 120
          ItemHeight = 12
          TabOrder = 0
          OnClick = ListBox2Click
        end
        object Edit1: TEdit
          Left = 32
          Top = 35
          Width = 121
          Height = 20
          TabOrder = 1
          OnChange = Edit1Change
        end
      end
    end
    object Panel2: TPanel
      Left = 0
      Top = 242
      Width = 370
      Height = 41
      Align = alBottom
      TabOrder = 1
      object BitBtn1: TBitBtn
        Left = 95
        Top = 8
        Width = 75
        Height = 25
        Caption = '确定(&O)'
        ModalResult = 1
        TabOrder = 0
      end
      object BitBtn2: TBitBtn
        Left = 224
        Top = 8
        Width = 75
        Height = 25
        Caption = '取消(&C)'
        ModalResult = 2
        TabOrder = 1
      end
    end
  end
end
