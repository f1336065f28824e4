inherited SkinAbout: TSkinAbout
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'SkinAbout'
  ClientHeight = 260
  ClientWidth = 320
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 300
  end
end
