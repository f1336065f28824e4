object StreamBase: TStreamBase
  Tag = 7
  OnCreate = FormCreate
  object Button1: TStreamWidget
    Caption = 'Base button'
    Count = 1
    OnClick = ButtonClick
    OnMove = WidgetMove
  end
  object Button2: TStreamWidget
    Caption = 'Second'
    OnClick = OtherClick
  end
end
