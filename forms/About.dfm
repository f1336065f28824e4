inherited AboutBox: TAboutBox
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'AboutBox'
  ClientHeight = 260
  ClientWidth = 320
  KeyPreview = True
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 12
  inherited ImageTop: TImage
    OnDblClick = nil
  end
  inherited PanelBkGnd: TPanel
    Width = 300
    object Panel1: TPanel
      Left = 11
      Top = 2
      Width = 281
      Height = 161
      BevelInner = bvRaised
      BevelOuter = bvLowered
      ParentColor = True
      TabOrder = 0
      object ProgramIcon: TImage
        Left = 8
        Top = 8
        Width = 65
        Height = 57
        Stretch = True
        Picture.File = 'pictures/mainicon.ico'
      end
      object ProductName: TLabel
        Left = 88
        Top = 16
        Caption = 'Product Name'
      end
      object Version: TLabel
        Left = 88
        Top = 40
        Caption = 'Version'
      end
      object Comments: TLabel
        Left = 8
        Top = 143
        Caption = 'Comments'
        WordWrap = True
      end
      object Label1: TLabel
        Left = 168
        Top = 16
        Caption = 'Kelvaro.'
      end
      object Label2: TLabel
        Left = 168
        Top = 40
        Caption = '0.12'
      end
      object Label4: TLabel
        Left = 71
        Top = 143
        Caption = 'Freedom'
      end
      object Label5: TLabel
        Left = 8
        Top = 121
        Caption = 'E-mail:'
      end
      object Label7: TLabel
        Left = 8
        Top = 100
        Caption = 'Author'
      end
      object TextFader1: TTextFader
        Left = 70
        Top = 119
        Width = 150
        Height = 16
        Active = True
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentColor = True
        ParentFont = False
        Lines.Strings = (
          'mail@kelvaro.example'
          'news@kelvaro.example'
          'help@kelvaro.example'
          '')
      end
      object TextFader2: TTextFader
        Left = 72
        Top = 96
        Width = 200
        Height = 16
        Active = True
        Color = clMoneyGreen
        Lines.Strings = (
          'Kelvaro 的作者'
          '网站: www.kelvaro.example'
          '留言请寄: mail@kelvaro.example')
        OnClick = TextFader2Click
      end
      object Panel2: TPanel
        Left = 2
        Top = 2
        Width = 277
        Height = 157
        Align = alClient
        Caption = 'Panel2'
        TabOrder = 0
        Visible = False
        object LightSpeed1: TLightSpeed
          Left = 1
          Top = 1
          Width = 275
          Height = 155
          Hint = '只有1次机会呦！@_@'
          Options = [loColored, loMultiplay]
          Active = True
          ParentShowHint = False
          ShowHint = True
          Align = alClient
          CenterX = 130
          CenterY = 80
        end
        object TextFader3: TTextFader
          Left = 40
          Top = 112
          Width = 200
          Height = 16
          Active = True
          Color = clBlack
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clYellow
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = []
          ParentFont = False
          Lines.Strings = (
            'For my dear my queen!'
            ''
            'All a round of the world!'
            ''
            '2000-01-01'
            'Happy birthday!')
        end
      end
    end
    object OKButton: TButton
      Left = 114
      Top = 167
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 1
    end
  end
end
