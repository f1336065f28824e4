// Time to read a stored layout of 100 components and create its form.
//
//   QT_QPA_PLATFORM=offscreen bin/layout_bench [--runs N]
//
// Each run parses the layout text, creates the form and its 100 controls
// (panels holding labels, buttons and images, with fonts, colours, hints and
// event bindings), finishes loading and frees the form again.
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// makeLayout's text refers to this class and to ButtonClick by name, so the strings registered in
// StaticClassInfo have to keep the same spelling as that text.
class TBenchForm : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TBenchForm(TComponent* owner) : TForm(owner) {}
    // Empty on purpose: the layout's buttons need a handler to bind, and the benchmark never
    // clicks them.
    void ButtonClick(TObject*) {}
};

const TClassInfo& TBenchForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TBenchForm, TForm>("TBenchForm")
                                       .method("ButtonClick", &TBenchForm::ButtonClick)
                                       .build();
    return info;
}

String makeLayout() {
    String s = "object BenchForm: TBenchForm\n  Left = 10\n  Top = 10\n  Width = 640\n  Height = 480\n"
               "  Caption = '测试窗口'\n  Font.Name = '宋体'\n  Font.Height = -12\n";
    // Counts panels and children together, which keeps the child names unique: each panel uses up
    // one number, so Panel0 holds C1 to C9 and Panel1 holds C11 to C19. The total is 10 * (1 + 9)
    // = 100.
    int n = 0;
    for (int p = 0; p < 10; ++p) {
        s += "  object Panel" + std::to_string(p) + ": TPanel\n    Left = " + std::to_string(p * 60) +
             "\n    Top = 0\n    Width = 60\n    Height = 400\n    BevelOuter = bvNone\n    Color = clBtnFace\n";
        ++n;
        for (int c = 0; c < 9; ++c, ++n) {
            String name = std::to_string(n);
            // Nine children cycle through the kinds, giving three labels, three buttons and three
            // images per panel.
            String kind = c % 3 == 0 ? "TLabel" : c % 3 == 1 ? "TButton" : "TImage";
            s += "    object C" + name + ": " + kind + "\n      Left = 2\n      Top = " + std::to_string(c * 40) +
                 "\n      Width = 56\n      Height = 30\n      Hint = '提示" + name + "'\n      ShowHint = True\n";
            if (kind != "TImage") s += "      Caption = '标签" + name + "'\n      Font.Color = clBlue\n";
            if (kind == "TButton") s += "      OnClick = ButtonClick\n";
            s += "    end\n";
        }
        s += "  end\n";
    }
    s += "end\n";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 200;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    InitApplication(argc, argv);
    const String layout = makeLayout();
    std::vector<double> ms;
    int components = 0;
    // The first five runs warm up and are not recorded; one-time work such as building the static
    // class info falls there.
    for (int r = 0; r < runs + 5; ++r) {
        auto start = std::chrono::steady_clock::now();
        auto* form = new TBenchForm(Application);  // owned by the application until freed below
        ApplyLayoutText(form, layout, "bench");
        form->AfterConstruction();
        auto end = std::chrono::steady_clock::now();
        components = form->ComponentCount();
        // Frees the form when the iteration ends. The end time is already taken, so destruction
        // stays out of the figure, and forms do not pile up under Application.
        std::unique_ptr<TBenchForm> discard(form);
        if (r >= 5) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // The list is sorted, so positions serve as percentiles: with 200 runs the median is element
    // 100 and p90 element 180.
    std::printf("layout of %d components, %zu runs: median %.3f ms, p90 %.3f ms, best %.3f ms (goal < 5 ms)\n",
                components, ms.size(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.front());
    DoneApplication();
    return 0;
}
