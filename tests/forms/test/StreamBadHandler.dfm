inherited StreamBadHandler: TStreamBadHandler
  inherited Button1: TStreamWidget
    OnClick = NoSuchHandler
  end
end
