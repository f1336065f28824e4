inherited FormsClientSize: TFormsClientSize
  BorderStyle = bsSingle
  Caption = 'Client size recorded'
  ClientHeight = 596
  ClientWidth = 713
end
