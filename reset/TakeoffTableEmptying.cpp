#include "reset/TakeoffTableEmptying.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "reset/WipeView.h"

namespace krm::reset {
namespace {

// The bar as it was, put back when the emptying ends.
class SavedProgress {
public:
    explicit SavedProgress(WipeView& view)
        : m_view(view)
        , m_value(view.progressValue())
        , m_maximum(view.progressMaximum())
    {
    }
    ~SavedProgress()
    {
        m_view.setProgressRange(0, m_maximum);
        m_view.setProgressValue(m_value);
    }
    SavedProgress(const SavedProgress&) = delete;
    SavedProgress& operator=(const SavedProgress&) = delete;

private:
    WipeView& m_view;
    int m_value;
    int m_maximum;
};

} // namespace

const QStringList& takeoffTablesEmptied()
{
    static const QStringList tables
        = { "登録名", "基礎", "スラブ", "ボイドスラブ", "変形スラブ", "柱", "柱ふかし", "柱配筋データ", "柱配筋登録",
              "スパイラル", "壁", "壁２", "壁３", "壁構造", "壁構造２", "壁スリット", "梁", "梁ハンチ", "梁ふかし１",
              "梁ふかし２", "梁柱符号", "梁配筋データ", "梁配筋登録", "梁アール", "手摺", "階段", "階段２", "耐圧壁" };
    return tables;
}

void DoClearShori(db::Database& takeoff, WipeView& view)
{
    const SavedProgress saved(view);
    view.setProgressRange(0, static_cast<int>(takeoffTablesEmptied().size()));
    const BusyPointer busy(view);
    int done = 0;
    for (const QString& table : takeoffTablesEmptied()) {
        try {
            takeoff.execute(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(table));
        } catch (const db::DbError& error) {
            // Told by the deletion itself: a database that cannot be read must not pass for one without tables.
            if (error.number() != db::jet::TableNotFound)
                throw;
        }
        view.setProgressValue(++done);
    }
}

} // namespace krm::reset
