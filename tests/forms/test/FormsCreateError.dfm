object FormsCreateError: TFormsCreateError
  Caption = 'Create error'
  ClientHeight = 100
  ClientWidth = 200
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 4
    Top = 4
    Caption = 'Still here'
  end
end
