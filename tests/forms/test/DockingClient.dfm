object DockingClient: TDockingClient
  Left = 100
  Top = 600
  Width = 600
  Height = 400
  Caption = 'Docked'
  Color = clWhite
  DragKind = dkDock
  DragMode = dmAutomatic
  OnClose = FormClose
end
