inherited SkinSizeable: TSkinSizeable
  BorderStyle = bsSizeable
  Caption = 'SkinSizeable'
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 380
    Height = 240
  end
end
