inherited SkinSetCategory: TSkinSetCategory
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'SkinSetCategory'
  OnCanResize = nil
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 520
  end
end
