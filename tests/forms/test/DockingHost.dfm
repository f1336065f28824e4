object DockingHost: TDockingHost
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'DockingHost'
  Width = 800
  Height = 555
  Color = clBtnFace
  object PanelBkGnd: TPanel
    Left = 10
    Top = 50
    Width = 780
    Height = 495
    BevelOuter = bvNone
    Caption = ''
    Color = clBtnFace
    DockSite = True
  end
end
