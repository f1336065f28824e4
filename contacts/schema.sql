-- The address book's database (Kelvaro.mdb): contacts, short messages and
-- contact categories. Every column but ID holds text; ID is assigned by the
-- database and never reused (AUTOINCREMENT). 姓名 holds at most 10 characters.

CREATE TABLE "AllPerson" (
    "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "姓名" VARCHAR(10),
    "类别" TEXT,
    "出生日期" TEXT,
    "属相" TEXT,
    "年龄" TEXT,
    "性别" TEXT,
    "血型" TEXT,
    "身高" TEXT,
    "体重" TEXT,
    "毕业时间" TEXT,
    "毕业院校" TEXT,
    "专业" TEXT,
    "学历" TEXT,
    "移动电话" TEXT,
    "QQ" TEXT,
    "E-Mail" TEXT,
    "固定电话" TEXT,
    "籍贯" TEXT,
    "目前住址" TEXT,
    "特长" TEXT,
    "性格" TEXT,
    "特征" TEXT,
    "爱好" TEXT,
    "行业" TEXT,
    "工作单位" TEXT,
    "工作地址" TEXT,
    "职务" TEXT,
    "办公电话" TEXT,
    "传真" TEXT,
    "网址" TEXT,
    "结识时间" TEXT,
    "结识地点" TEXT,
    "结识原因" TEXT,
    "关系" TEXT,
    "简历" TEXT,
    "交往关系史" TEXT,
    "备注" TEXT,
    "评语" TEXT
);

CREATE TABLE "MyMessage" (
    "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "节日" TEXT,
    "对象" TEXT,
    "作者、来源" TEXT,
    "地址" TEXT,
    "日期" TEXT,
    "内容" TEXT
);

CREATE TABLE "Category" (
    "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "SmallCate" TEXT,
    "Mask" TEXT
);
