inherited SelectDateForm: TSelectDateForm
  BorderStyle = bsDialog
  Caption = '请选择日期'
  ClientHeight = 253
  ClientWidth = 302
  PixelsPerInch = 96
  TextHeight = 12
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 290
    Height = 200
    object MonthCalendar1: TMonthCalendar
      Left = 8
      Top = 4
      Width = 267
      Height = 154
      Date = 39651.53602442129
      TabOrder = 0
    end
    object BitBtn1: TBitBtn
      Left = 47
      Top = 168
      Width = 75
      Height = 25
      Caption = '确定(O)'
      ModalResult = 1
      TabOrder = 1
    end
    object BitBtn2: TBitBtn
      Left = 167
      Top = 168
      Width = 75
      Height = 25
      Caption = '取消(C)'
      ModalResult = 2
      TabOrder = 2
    end
  end
end
