object DockedProbe: TDockedProbe
  Left = 100
  Top = 100
  BorderStyle = bsSizeable
  Caption = 'DockedProbe'
  ClientHeight = 520
  ClientWidth = 788
  OnClose = FormClose
end
