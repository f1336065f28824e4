inherited FormsOuterSize: TFormsOuterSize
  Width = 540
  Height = 325
  BorderStyle = bsSingle
  Caption = 'No client size'
end
