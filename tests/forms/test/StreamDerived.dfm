inherited StreamDerived: TStreamDerived
  inherited Button1: TStreamWidget
    Count = 2
  end
  inherited Button2: TStreamWidget
    OnClick = nil
  end
  object Extra: TStreamWidget
    Caption = '新'#25991'x'
    Link = Button1
    object Inner: TStreamWidget
      Kind = wkRound
      Options = [woLeft, woBold]
    end
  end
end
