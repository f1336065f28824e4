inherited SkinSelectDate: TSkinSelectDate
  BorderStyle = bsDialog
  Caption = 'SkinSelectDate'
  ClientHeight = 253
  ClientWidth = 302
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 290
    Height = 200
  end
end
