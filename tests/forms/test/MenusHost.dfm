object MenusHost: TMenusHost
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Menus'
  ClientHeight = 120
  ClientWidth = 300
  Color = clWhite
  object MainMenu1: TMainMenu
    Left = 8
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      OnClick = ItemClick
      object Open1: TMenuItem
        Caption = 'Open'
        ShortCut = 16463
        OnClick = ItemClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'Exit'
        OnClick = ItemClick
      end
    end
    object Edit1: TMenuItem
      Caption = 'Edit'
      object Copy1: TMenuItem
        Caption = 'Copy'
        Enabled = False
        Hint = 'Copies|Copies the selection'
        OnClick = ItemClick
      end
      object Paste1: TMenuItem
        Caption = 'Paste'
        Checked = True
        Visible = False
        OnClick = ItemClick
      end
    end
  end
  object PopupMenu1: TPopupMenu
    AutoPopup = False
    OnPopup = PopupOpening
    Left = 40
    Top = 8
    object popShow1: TMenuItem
      Caption = 'Show'
      OnClick = ItemClick
    end
    object popHidden1: TMenuItem
      Caption = 'Hidden'
      Visible = False
    end
    object popExit1: TMenuItem
      Caption = 'Exit'
      OnClick = ItemClick
    end
  end
end
