inherited SkinNone: TSkinNone
  BorderStyle = bsNone
  Caption = 'SkinNone'
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 380
    Height = 240
  end
end
