object FormsModal: TFormsModal
  Left = 50
  Top = 40
  BorderStyle = bsDialog
  Caption = 'Modal test'
  ClientHeight = 120
  ClientWidth = 300
  OnClose = FormClose
  object btOk: TButton
    Left = 20
    Top = 80
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object btCancel: TButton
    Left = 110
    Top = 80
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
    TabOrder = 2
  end
  object btNothing: TButton
    Left = 200
    Top = 80
    Caption = 'Nothing'
    TabOrder = 0
    OnClick = NothingClick
  end
end
