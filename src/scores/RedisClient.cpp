/*
 * Routes each command to the Redis node that should run it. The first Command call runs Discover,
 * which finds out whether the server is a cluster and, if so, has ReadSlots fill the slot table;
 * NodeFor then turns a key into a node through that table. Command follows redirections and
 * retries in a bounded loop, and Eval builds on it to run scripts. The slot table holds indexes
 * into the master list, so the two are only valid together.
 */
#include "scores/RedisClient.h"

#include "scores/KeySlot.h"
#include "scores/RedisScript.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace scores {

namespace {

// "MOVED 3999 127.0.0.1:6381" and "ASK 3999 127.0.0.1:6381": the address at the end.
std::optional<RedisAddress> RedirectTarget(const std::string& error)
{
    const std::size_t space = error.rfind(' ');
    if (space == std::string::npos)
        return std::nullopt;
    return RedisAddress::Parse(error.substr(space + 1));
}

} // namespace

RedisClient::RedisClient(RedisAddress seed, std::chrono::milliseconds timeout)
    : m_seed(std::move(seed))
    , m_timeout(timeout)
{
    // Zero would be a valid index, so the empty table has to be filled with -1.
    m_slotMaster.fill(-1);
}

RedisClient::~RedisClient() = default;

RedisNode& RedisClient::NodeAt(const RedisAddress& address)
{
    // Made on first use and kept under its address text. The map holds pointers, so a returned
    // reference stays good while further nodes are added.
    std::unique_ptr<RedisNode>& node = m_nodes[address.Text()];
    if (!node)
        node = std::make_unique<RedisNode>(address, m_timeout);
    return *node;
}

void RedisClient::Discover()
{
    // The seed first; when it is gone, any master the last map named.
    std::vector<RedisAddress> candidates{m_seed};
    // A copy of the list, since ReadSlots clears m_masters while this loop is running.
    candidates.insert(candidates.end(), m_masters.begin(), m_masters.end());
    std::string failures;
    for (const RedisAddress& address : candidates) {
        try {
            RedisNode& node = NodeAt(address);
            const RedisReply info = node.Command({"INFO", "cluster"});
            m_isCluster =
                info.type == RedisReply::Type::STRING && info.text.find("cluster_enabled:1") != std::string::npos;
            if (m_isCluster)
                ReadSlots(node);
            // Set only after the slot map was read, so a failure there moves on to the next
            // candidate and leaves discovery to be done again.
            m_isDiscovered = true;
            return;
        } catch (const RedisUnavailable& e) {
            failures += failures.empty() ? e.what() : std::string("; ") + e.what();
        }
    }
    throw RedisUnavailable(failures);
}

void RedisClient::ReadSlots(RedisNode& from)
{
    const RedisReply slots = from.Command({"CLUSTER", "SLOTS"});
    if (slots.type != RedisReply::Type::ARRAY)
        throw RedisUnavailable("redis cluster at " + from.Address().Text() + " gave no slot map: " + slots.text);
    // Cleared only once an array has come back; an error reply leaves the previous map in place.
    m_slotMaster.fill(-1);
    m_masters.clear();
    for (const RedisReply& range : slots.elements) {
        // A range is first slot, last slot, master, then any replicas; the master starts with host
        // and port. An entry too short for that is passed over and its slots stay at -1.
        if (range.elements.size() < 3 || range.elements[2].elements.size() < 2)
            continue;
        const std::vector<RedisReply>& master = range.elements[2].elements;
        RedisAddress address{master[0].text, int(master[1].integer)};
        // An empty host means the node that answered.
        if (address.host.empty())
            address.host = from.Address().host;
        m_masters.push_back(address);
        const auto index = int16_t(m_masters.size() - 1);
        const long long first = range.elements[0].integer;
        const long long last = range.elements[1].integer;
        // Both ends are inclusive, and the loop is clamped to the table so that a reply cannot
        // write outside it.
        for (long long s = std::max(0LL, first); s <= last && s < CLUSTER_SLOTS; ++s)
            m_slotMaster[std::size_t(s)] = index;
    }
}

RedisNode& RedisClient::NodeFor(std::string_view key)
{
    // A single server holds every key, and a command without a key can go to the seed.
    if (!m_isCluster || key.empty())
        return NodeAt(m_seed);
    const int16_t master = m_slotMaster[KeySlot(key)];
    if (master < 0)
        throw RedisUnavailable("redis cluster: no master holds the slot of a key; is every slot assigned?");
    return NodeAt(m_masters[std::size_t(master)]);
}

RedisReply RedisClient::Command(std::string_view key, const std::vector<std::string>& argv)
{
    if (!m_isDiscovered)
        Discover();
    RedisNode* node = &NodeFor(key);
    bool asking = false;
    for (int attempt = 0; attempt <= MAX_REDIRECTS; ++attempt) {
        RedisReply reply;
        try {
            // ASKING holds for just the next command on the same connection, so the two travel in
            // one pipeline and only the last reply counts.
            reply = asking ? node->Pipeline({{"ASKING"}, argv}).back() : node->Command(argv);
        } catch (const RedisUnavailable&) {
            // A master that went away may have handed its slots to a replica: the next
            // command reads the map again.
            m_isDiscovered = !m_isCluster;
            throw;
        }
        asking = false;
        if (reply.IsError("MOVED")) {
            const std::optional<RedisAddress> target = RedirectTarget(reply.text);
            if (!target)
                return reply;
            // The map is taken from the node the redirection named, and the key is then looked up
            // afresh.
            ReadSlots(NodeAt(*target));
            node = &NodeFor(key);
            continue;
        }
        if (reply.IsError("ASK")) {
            const std::optional<RedisAddress> target = RedirectTarget(reply.text);
            if (!target)
                return reply;
            // The slot table is left alone here, because the slot still belongs to its old master
            // until the move is over.
            node = &NodeAt(*target);
            asking = true;
            continue;
        }
        if (reply.IsError("TRYAGAIN") || reply.IsError("CLUSTERDOWN")) {
            // The wait doubles from 20 ms and stops growing at 20 << 4 = 320 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 << std::min(attempt, 4)));
            continue;
        }
        return reply;
    }
    throw RedisUnavailable(
        "redis cluster: a command was redirected more than " + std::to_string(MAX_REDIRECTS) + " times");
}

RedisReply RedisClient::Eval(
    const RedisScript& script, const std::vector<std::string>& keys, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"EVALSHA", script.Sha1(), std::to_string(keys.size())};
    argv.insert(argv.end(), keys.begin(), keys.end());
    argv.insert(argv.end(), args.begin(), args.end());
    // The first key chooses the node for the whole script.
    const std::string_view route = keys.empty() ? std::string_view() : std::string_view(keys.front());
    RedisReply reply = Command(route, argv);
    if (reply.IsError("NOSCRIPT")) {
        // Only the first two arguments differ between the forms; the key count, keys and arguments
        // stay where they are. Running EVAL also caches the script on that node, so a later
        // EVALSHA finds it.
        argv[0] = "EVAL";
        argv[1] = script.Source();
        reply = Command(route, argv);
    }
    return reply;
}

} // namespace scores
