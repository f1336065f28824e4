inherited SelectDBLCBForm: TSelectDBLCBForm
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = '请选择'
  ClientHeight = 223
  OnCanResize = nil
  PixelsPerInch = 96
  TextHeight = 12
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited ImageMax: TImage
    Enabled = False
    Visible = False
    OnClick = nil
  end
  inherited ImageMin: TImage
    Enabled = False
    Visible = False
    OnClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 300
    Height = 180
    object Label1: TLabel
      Left = 49
      Top = 36
      Width = 50
      Height = 13
      AutoSize = False
      Caption = '请选择:'
    end
    object DBLookupComboBox1: TDBLookupComboBox
      Left = 103
      Top = 32
      Width = 145
      Height = 20
      TabOrder = 0
    end
    object BitBtn1: TBitBtn
      Left = 53
      Top = 131
      Width = 75
      Height = 25
      Caption = '确定'
      ModalResult = 1
      TabOrder = 1
    end
    object BitBtn2: TBitBtn
      Left = 165
      Top = 131
      Width = 75
      Height = 25
      Caption = '取消'
      ModalResult = 2
      TabOrder = 2
    end
  end
end
