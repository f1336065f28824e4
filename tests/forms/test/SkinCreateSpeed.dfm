inherited SkinCreateSpeed: TSkinCreateSpeed
  BorderStyle = bsDialog
  Caption = 'SkinCreateSpeed'
  ClientHeight = 273
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 300
    Height = 200
  end
end
