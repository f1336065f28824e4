object adodm: Tadodm
  object Conn: TADOConnection
    ConnectionString = 'Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Kelvaro.mdb;Persist Security Info=False'
    LoginPrompt = False
    Mode = cmShareDenyNone
    Provider = 'Microsoft.Jet.OLEDB.4.0'
  end
  object adoQuery: TADOQuery
    Connection = Conn
    CursorType = ctStatic
    SQL.Strings = (
      'SELECT * from allperson')
  end
  object dsSelect: TDataSource
    DataSet = adoQuery
  end
  object DoMessage: TADOTable
    Connection = Conn
    CursorType = ctStatic
    TableName = 'MyMessage'
  end
  object dsMessage: TDataSource
    DataSet = DoMessage
  end
  object PersonName: TADODataSet
    Connection = Conn
    CursorType = ctStatic
    CommandText = 'select * from AllPerson'
    FieldDefs = <
      item
        Name = '姓名'
        DataType = ftWideString
        Size = 10
      end>
  end
  object dsCategory: TDataSource
    DataSet = Category
  end
  object Category: TADOQuery
    Connection = Conn
    SQL.Strings = (
      'select * from Category')
  end
end
