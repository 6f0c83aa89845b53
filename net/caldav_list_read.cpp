/*
 * Reads one task list in three stages through a ListReader that its own callbacks keep alive. A
 * sync-collection REPORT from the caller's token comes first; it is retried once without a token,
 * and then replaced by a PROPFIND of every member's ETag. Fetch compares the resulting listing
 * with the known tasks, keeps the unchanged ones without text, and queues the rest. The queued
 * tasks are then fetched with calendar-multiget REPORTs, one batch at a time. m_result gathers
 * tasks and the request count across all stages and is handed to done exactly once, on success or
 * on the first failure.
 */
#include "net/caldav_list_read.h"

#include "net/caldav_client.h"
#include "net/dav_xml.h"

#include <QHash>
#include <memory>

namespace vm {

namespace {

// The number of hrefs per calendar-multiget request: 600 wanted tasks take three REPORTs, of 250,
// 250 and 100.
constexpr std::size_t MultigetBatch = 250;

// The list's own entry and any member whose href ends in a slash, such as a sub-collection, are
// not tasks.
bool IsTaskResource(const QString& href, const QUrl& list) {
    return !SameHref(href, list.path(QUrl::FullyEncoded)) && !href.endsWith(QLatin1Char('/'));
}

class ListReader : public std::enable_shared_from_this<ListReader> {
public:
    // Known tasks are keyed by DecodedHrefPath, the same key the answers are matched by, so
    // differently encoded hrefs of one resource meet.
    ListReader(CalDavClient& client, QUrl list, std::string token,
               const std::vector<ListedTask>& known, std::function<void(const TaskListRead&)> done)
        : m_client(client), m_list(std::move(list)), m_token(std::move(token)),
          m_done(std::move(done)) {
        // What is known is handed back without its text: the caller has it.
        for (const ListedTask& task : known)
            m_known.insert(DecodedHrefPath(task.Href), ListedTask{task.Href, task.ETag, {}});
    }

    void Start() { SyncCollection(m_token); }

private:
    void Fail(const DavAnswer& answer) {
        m_result.Problem = AnswerProblem(answer);
        m_result.CertificateProblem = answer.CertificateProblem;
        // Unauthorized is set only for 401. Tasks already gathered stay in the result next to the
        // problem.
        m_result.Unauthorized = answer.Status == 401;
        m_done(m_result);
    }

    void SyncCollection(const std::string& token) {
        auto self = shared_from_this();
        ++m_result.Requests;
        m_client.Report(
            m_list, 0, SyncCollectionRequestBody(token),
            [self, token](const DavAnswer& answer) { self->SyncAnswered(token, answer); });
    }

    void SyncAnswered(const std::string& token, const DavAnswer& answer) {
        // No answer, refused credentials or a missing list would fail the same way with any
        // fallback, so they end the read.
        if (answer.Status == 0 || answer.Status == 401 || answer.Status == 404) {
            Fail(answer);
            return;
        }
        const auto status = answer.Status == 207 ? ParseMultistatus(answer.Body) : std::nullopt;
        if (!status) {
            // A token the server no longer knows: once more from the start; a server
            // without the report: the ETags of every member.
            if (!token.empty())
                SyncCollection({});
            else
                ListETags();
            return;
        }
        // With a token the answer is a delta applied over the known tasks. Without one it is the
        // full listing, starting empty.
        m_result.SyncToken = status->SyncToken;
        QHash<QString, ListedTask> now;
        if (!token.empty())
            now = m_known;
        bool changed = false;
        for (const DavResource& resource : status->Resources) {
            if (!IsTaskResource(resource.Href, m_list))
                continue;
            const QString key = DecodedHrefPath(resource.Href);
            changed = true;
            // A member that answers 404, or an error without an ETag, was removed.
            if (resource.Status == 404 || (resource.Status >= 400 && resource.ETag.empty())) {
                now.remove(key);
                continue;
            }
            now.insert(key, ListedTask{resource.Href, resource.ETag, {}});
        }
        // Example: token t1 and an answer that lists no task members give Unchanged, and Fetch
        // hands back all known tasks with non-empty ETags without any multiget, so the whole read
        // costs one request.
        m_result.Unchanged = !token.empty() && !changed;
        Fetch(now);
    }

    void ListETags() {
        auto self = shared_from_this();
        ++m_result.Requests;
        m_client.Propfind(m_list, 1, ETagsRequestBody(), [self](const DavAnswer& answer) {
            const auto status = answer.Status == 207 ? ParseMultistatus(answer.Body) : std::nullopt;
            if (!status) {
                self->Fail(answer);
                return;
            }
            QHash<QString, ListedTask> now;
            for (const DavResource& resource : status->Resources)
                if (IsTaskResource(resource.Href, self->m_list) && resource.Status < 400)
                    now.insert(DecodedHrefPath(resource.Href),
                               ListedTask{resource.Href, resource.ETag, {}});
            self->Fetch(now);
        });
    }

    // Every task of now; those whose ETag differs from the known one (or that have none)
    // are fetched.
    void Fetch(const QHash<QString, ListedTask>& now) {
        // QHash iteration order is unspecified, so the order of Tasks is not defined.
        for (auto entry = now.begin(); entry != now.end(); ++entry) {
            const auto known = m_known.find(entry.key());
            // A known task with an empty ETag cannot be proved unchanged and is fetched again.
            if (known != m_known.end() && !entry->ETag.empty() && known->ETag == entry->ETag)
                m_result.Tasks.push_back(*entry);
            else
                m_wanted.push_back(entry->Href);
        }
        FetchNextBatch();
    }

    void FetchNextBatch() {
        if (m_next >= m_wanted.size()) {
            m_done(m_result);
            return;
        }
        // m_next advances before the request goes out, and each answer starts the next batch until
        // the wanted list is exhausted.
        const std::size_t end = std::min(m_wanted.size(), m_next + MultigetBatch);
        std::vector<QString> batch(m_wanted.begin() + static_cast<std::ptrdiff_t>(m_next),
                                   m_wanted.begin() + static_cast<std::ptrdiff_t>(end));
        m_next = end;
        auto self = shared_from_this();
        ++m_result.Requests;
        m_client.Report(m_list, 1, MultigetRequestBody(batch), [self](const DavAnswer& answer) {
            const auto status = answer.Status == 207 ? ParseMultistatus(answer.Body) : std::nullopt;
            if (!status) {
                self->Fail(answer);
                return;
            }
            // A task deleted between the two requests answers 404 and is simply gone.
            for (const DavResource& resource : status->Resources)
                if (resource.Status < 400 && !resource.CalendarData.isEmpty() &&
                    IsTaskResource(resource.Href, self->m_list))
                    self->m_result.Tasks.push_back(
                        ListedTask{resource.Href, resource.ETag, resource.CalendarData});
            // Members that answer an error or carry no calendar data are dropped without failing
            // the read.
            self->FetchNextBatch();
        });
    }

    CalDavClient& m_client;
    QUrl m_list;
    std::string m_token;
    std::function<void(const TaskListRead&)> m_done;
    QHash<QString, ListedTask> m_known;
    std::vector<QString> m_wanted;
    std::size_t m_next = 0;
    TaskListRead m_result;
};

} // namespace

void ReadTaskList(CalDavClient& client, const QUrl& list, const std::string& syncToken,
                  const std::vector<ListedTask>& known,
                  std::function<void(const TaskListRead& read)> done) {
    std::make_shared<ListReader>(client, list, syncToken, known, std::move(done))->Start();
}

} // namespace vm
