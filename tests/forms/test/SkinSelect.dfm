inherited SkinSelect: TSkinSelect
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'SkinSelect'
  ClientHeight = 380
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 430
    Height = 330
  end
end
