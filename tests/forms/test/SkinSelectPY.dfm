inherited SkinSelectPY: TSkinSelectPY
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'SkinSelectPY'
  ClientHeight = 343
  ClientWidth = 392
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 370
    Height = 250
  end
end
