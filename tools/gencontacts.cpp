// gencontacts <schema.sql> <database file> [count] [seed]
//
// Makes a database from the schema with `count` contacts (100 000 unless
// told), every one of the 39 columns filled with plausible text: names,
// dates, telephone numbers, addresses, and multi-line résumés. The same seed
// gives the same file. Refuses to write over an existing file.
#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A xorshift generator whose numbers depend on the seed alone. One object serves the whole run, so
// adding or removing a draw anywhere changes the contacts that follow.
class Random {
public:
    // A state of zero would give zeros for good, since shifts and XORs cannot leave it; the added
    // constant keeps seed 0 from starting there.
    explicit Random(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Returns bits 16 to 47 of the state and leaves out the lowest ones.
        return static_cast<std::uint32_t>(state_ >> 16);
    }
    // Both ends are included: between(1, 12) takes a remainder of 0 to 11 and adds 1. `low` must
    // not be above `high`.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint32_t>(high - low + 1)); }
    template <class T>
    const T& pick(const std::vector<T>& items) { return items[next() % items.size()]; }
    // Built as text so that leading zeros stay: three digits may be "007".
    std::string digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + next() % 10);
        return s;
    }

private:
    std::uint64_t state_;
};

using Words = std::vector<std::string>;

// The word lists are UTF-8 text. None may be empty, because pick() divides by the list's size;
// changing a list's length also changes which words a seed gives.
const Words surnames = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴", "徐", "孙", "马", "朱", "胡",
                        "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
                        "欧阳", "司马", "诸葛"};
const Words givenChars = {"伟", "芳", "娜", "秀", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟",
                          "涛", "明", "超", "霞", "平", "刚", "桂", "英", "华", "玉", "建", "国", "文", "辉", "海"};
const Words categories = {"同学", "同事", "朋友", "亲戚", "客户", "老师", "网友", "邻居"};
const Words zodiac = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
const Words sexes = {"男", "女"};
const Words bloodTypes = {"A", "B", "AB", "O"};
const Words schools = {"北京大学", "清华大学", "复旦大学", "浙江大学", "南京大学", "武汉大学", "中山大学",
                       "四川大学", "山东大学", "吉林大学", "厦门大学", "湖南师范大学"};
const Words majors = {"计算机科学与技术", "会计学", "机械工程", "汉语言文学", "临床医学", "国际贸易",
                      "土木工程", "英语", "法学", "电子信息工程"};
const Words degrees = {"大专", "本科", "硕士", "博士", "高中"};
const Words provinces = {"湖南", "湖北", "广东", "浙江", "江苏", "四川", "山东", "河南", "福建", "辽宁"};
const Words cities = {"长沙市", "武汉市", "广州市", "杭州市", "南京市", "成都市", "济南市", "郑州市", "厦门市", "沈阳市"};
const Words districts = {"岳麓区", "江汉区", "天河区", "西湖区", "鼓楼区", "武侯区", "历下区", "金水区", "思明区", "和平区"};
const Words roads = {"人民路", "解放路", "中山路", "建设路", "长江路", "文化路", "新华路", "和平路"};
const Words strengths = {"书法", "绘画", "唱歌", "游泳", "编程", "摄影", "演讲", "写作", "象棋", "钢琴"};
const Words characters = {"开朗", "稳重", "热情", "内向", "幽默", "细心", "果断", "随和"};
const Words features = {"戴眼镜", "个子高", "短发", "爱笑", "声音洪亮", "左撇子", "有酒窝"};
const Words hobbies = {"旅游", "读书", "篮球", "足球", "登山", "钓鱼", "电影", "音乐", "烹饪", "跑步"};
const Words trades = {"软件", "金融", "教育", "医疗", "制造", "零售", "建筑", "物流", "媒体", "政府机关"};
const Words companyWords = {"华星", "远航", "中天", "宏达", "新世纪", "金桥", "东方", "创业"};
const Words positions = {"工程师", "经理", "主管", "教师", "会计", "医生", "销售代表", "总监", "职员"};
const Words places = {"大学宿舍", "公司年会", "朋友聚会", "火车上", "展览会", "网上论坛", "培训班"};
const Words reasons = {"同班同学", "工作往来", "朋友介绍", "兴趣相同", "业务合作", "邻里关系"};
const Words relations = {"好友", "一般", "同窗", "合作伙伴", "表亲", "老乡"};
const Words asciiNames = {"zhang", "wang", "li", "zhao", "liu", "chen", "yang", "huang", "zhou", "wu"};
const Words mailDomains = {"163.com", "qq.com", "126.com", "sina.com", "gmail.com"};
const Words remarks = {"生日前一周记得寄贺卡。", "喜欢喝绿茶，不吃辣。", "年底一起聚会。", "孩子在读小学。",
                       "常驻外地，电话联系为主。", "对摄影很有研究，可以请教。"};
const Words comments = {"为人可靠，值得信赖。", "做事认真，责任心强。", "乐于助人，人缘很好。",
                        "思维敏捷，点子很多。", "脾气温和，相处愉快。"};

// Days stop at 28 so that every month, February too, gives a real date. Equal years fix the year,
// as contact() does for the birthday.
std::string date(Random& r, int fromYear, int toYear) {
    char s[32];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", r.between(fromYear, toYear), r.between(1, 12), r.between(1, 28));
    return s;
}

// Joins the words with "、". Each draw is independent, so one word can come up twice.
std::string some(Random& r, const Words& words, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? "、" : "") + r.pick(words);
    return out;
}

std::string address(Random& r) {
    return r.pick(cities) + r.pick(districts) + r.pick(roads) + std::to_string(r.between(1, 999)) + "号";
}

std::string phone(Random& r) { return "0" + r.digits(3) + "-" + r.digits(8); }

// Makes the 38 values of one row. They carry no column names: main binds them by position, so
// their order must match the column list of its INSERT.
std::vector<std::string> contact(Random& r) {
    const int birthYear = r.between(1950, 2002);
    // The later years follow from this one. Born in 1980 and graduated at 22 gives 2002: study
    // 1998-2002, a first job 2002-2007, and the present one from 2007. The age is counted to a
    // fixed 2024, here 44, so the clock does not affect the data.
    const int graduated = birthYear + r.between(19, 26);
    // Drawn once and used for both the mail address and the web address, so the two agree within a
    // contact.
    const std::string ascii = r.pick(asciiNames) + r.digits(3);
    std::string name = r.pick(surnames) + r.pick(givenChars);
    // About half the names get a second given character: 张伟 or 张伟明.
    if (r.next() % 2) name += r.pick(givenChars);
    // The braces evaluate their elements from left to right, so the columns draw from the
    // generator in the order listed.
    return {
        name,
        r.pick(categories),
        date(r, birthYear, birthYear),
        r.pick(zodiac),
        std::to_string(2024 - birthYear),
        r.pick(sexes),
        r.pick(bloodTypes),
        std::to_string(r.between(150, 192)),
        std::to_string(r.between(42, 98)),
        std::to_string(graduated),
        r.pick(schools),
        r.pick(majors),
        r.pick(degrees),
        "1" + std::to_string(r.between(30, 89)) + r.digits(8),
        std::to_string(r.between(10000, 99999)) + r.digits(r.between(1, 5)),
        ascii + "@" + r.pick(mailDomains),
        phone(r),
        r.pick(provinces) + r.pick(cities),
        address(r),
        some(r, strengths, 2),
        some(r, characters, 2),
        some(r, features, 1),
        some(r, hobbies, 3),
        r.pick(trades),
        r.pick(cities) + r.pick(companyWords) + r.pick(trades) + "有限公司",
        address(r),
        r.pick(positions),
        phone(r),
        phone(r),
        "http://www." + ascii + ".com",
        date(r, 1995, 2023),
        r.pick(places),
        r.pick(reasons),
        r.pick(relations),
        std::to_string(graduated - 4) + "-" + std::to_string(graduated) + " 在" + r.pick(schools) + "学习" + r.pick(majors) +
            "\r\n" + std::to_string(graduated) + "-" + std::to_string(graduated + 5) + " 在" + r.pick(companyWords) +
            "公司任" + r.pick(positions) + "\r\n" + std::to_string(graduated + 5) + "至今 在" + r.pick(cities) +
            "工作",
        date(r, 1995, 2010) + " " + r.pick(places) + "初次见面\r\n" + date(r, 2011, 2023) + " 一起" + r.pick(hobbies),
        r.pick(remarks),
        r.pick(comments),
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: gencontacts <schema.sql> <database file> [count] [seed]\n");
        return 2;
    }
    const std::string target = argv[2];
    // strtol gives 0 for text that is not a number. With a count of 0 or less the loop does not
    // run, and the file holds just what the schema makes and the categories.
    const long count = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 100000;
    const unsigned long seed = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 1;
    struct stat st;
    // stat succeeds for a folder as well as a file. The test must come before sqlite3_open, which
    // would open an existing database without complaint.
    if (stat(target.c_str(), &st) == 0) {
        std::fprintf(stderr, "gencontacts: %s exists already\n", target.c_str());
        return 1;
    }
    // Read before the database is opened, so a missing schema does not leave a new file that would
    // block the next run.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gencontacts: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream schema;
    schema << in.rdbuf();

    sqlite3* db = nullptr;
    // Takes `db` by reference because it is still null here and sqlite3_open fills it later. A
    // failure ends the program with the transaction uncommitted; a file already made stays and
    // must be deleted before another try.
    auto check = [&](int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            std::fprintf(stderr, "gencontacts: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
    };
    check(sqlite3_open(target.c_str(), &db));
    check(sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr));
    // One transaction holds all the rows. Without it each INSERT would commit by itself and wait
    // for the disk, 100 000 times by default.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    const char* insert =
        "INSERT INTO AllPerson(姓名, 类别, 出生日期, 属相, 年龄, 性别, 血型, 身高, 体重, 毕业时间, 毕业院校, 专业, 学历, "
        "移动电话, QQ, \"E-Mail\", 固定电话, 籍贯, 目前住址, 特长, 性格, 特征, 爱好, 行业, 工作单位, 工作地址, 职务, "
        "办公电话, 传真, 网址, 结识时间, 结识地点, 结识原因, 关系, 简历, 交往关系史, 备注, 评语) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_stmt* stmt = nullptr;
    // Parsed once and run again for each contact with new values.
    check(sqlite3_prepare_v2(db, insert, -1, &stmt, nullptr));
    Random random(seed);
    for (long i = 0; i < count; ++i) {
        std::vector<std::string> values = contact(random);
        // SQLite counts parameters from 1, so values[0] goes to parameter 1. SQLITE_TRANSIENT
        // makes SQLite copy the text, so the binding does not depend on how long `values` lives.
        for (size_t k = 0; k < values.size(); ++k)
            sqlite3_bind_text(stmt, static_cast<int>(k) + 1, values[k].data(), static_cast<int>(values[k].size()),
                              SQLITE_TRANSIENT);
        // A finished INSERT returns SQLITE_DONE, not SQLITE_OK, which is why check() accepts both.
        check(sqlite3_step(stmt));
        // A statement that has run must be reset before it takes new values. The old ones stay
        // bound, but the next round replaces them all.
        sqlite3_reset(stmt);
    }
    // An unfinished statement would keep sqlite3_close from closing the connection.
    sqlite3_finalize(stmt);
    // sqlite3_exec stops at the first error, so if the categories cannot be added the COMMIT is
    // not reached and no contacts are kept.
    check(sqlite3_exec(db, "INSERT INTO Category(SmallCate, Mask) VALUES ('同学', ''), ('同事', ''), ('朋友', ''); COMMIT",
                       nullptr, nullptr, nullptr));
    sqlite3_close(db);
    return 0;
}
