inherited SkinSelectDBLCB: TSkinSelectDBLCB
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'SkinSelectDBLCB'
  ClientHeight = 223
  OnCanResize = nil
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited ImageMax: TImage
    Enabled = False
    Visible = False
    OnClick = nil
  end
  inherited ImageMin: TImage
    Enabled = False
    Visible = False
    OnClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 300
    Height = 180
  end
end
