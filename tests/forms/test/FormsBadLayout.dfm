object FormsBadLayout: TFormsBadLayout
  Caption = 'Bad'
  NoSuchProperty = 1
end
