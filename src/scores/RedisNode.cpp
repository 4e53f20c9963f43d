/*
 * Wraps one hiredis connection and turns its replies into RedisReply values. Command is a Pipeline
 * of one; Pipeline calls Send, which connects when there is no context, queues all the commands
 * and then reads one reply for each. A null m_context means not connected, and Drop restores that
 * state after a failure so that the next Send starts afresh.
 */
#include "scores/RedisNode.h"

#include <hiredis/hiredis.h>

#include <sys/time.h>

namespace scores {

namespace {

// Copies by length, so text with zero bytes survives, and calls itself for nested arrays. A type
// not listed here, nil included, comes out as NIL.
RedisReply Copy(const redisReply* r)
{
    RedisReply out;
    switch (r->type) {
    case REDIS_REPLY_STRING:
        out.type = RedisReply::Type::STRING;
        out.text.assign(r->str, r->len);
        break;
    case REDIS_REPLY_STATUS:
        out.type = RedisReply::Type::STATUS;
        out.text.assign(r->str, r->len);
        break;
    case REDIS_REPLY_ERROR:
        out.type = RedisReply::Type::ERROR;
        out.text.assign(r->str, r->len);
        break;
    case REDIS_REPLY_INTEGER:
        out.type = RedisReply::Type::INTEGER;
        out.integer = r->integer;
        break;
    case REDIS_REPLY_ARRAY:
        out.type = RedisReply::Type::ARRAY;
        out.elements.reserve(r->elements);
        for (std::size_t i = 0; i < r->elements; ++i)
            out.elements.push_back(Copy(r->element[i]));
        break;
    default:
        break;
    }
    return out;
}

timeval ToTimeval(std::chrono::milliseconds ms)
{
    // 1500 ms becomes 1 second and 500000 microseconds.
    return {static_cast<time_t>(ms.count() / 1000), static_cast<suseconds_t>((ms.count() % 1000) * 1000)};
}

} // namespace

RedisNode::RedisNode(RedisAddress address, std::chrono::milliseconds timeout)
    : m_address(std::move(address))
    , m_timeout(timeout)
{
}

RedisNode::~RedisNode()
{
    Drop();
}

void RedisNode::Drop()
{
    if (m_context)
        redisFree(m_context);
    m_context = nullptr;
}

void RedisNode::Connect()
{
    m_context = redisConnectWithTimeout(m_address.host.c_str(), m_address.port, ToTimeval(m_timeout));
    // hiredis gives null when it cannot allocate, and otherwise a context that may carry an error
    // and still has to be freed.
    if (!m_context || m_context->err) {
        // Copied before Drop, which frees the context that errstr lives in.
        const std::string why = m_context ? m_context->errstr : "out of memory";
        Drop();
        throw RedisUnavailable("redis at " + m_address.Text() + ": " + why);
    }
    // The connect timeout covers only connecting; this one bounds later reads and writes.
    redisSetTimeout(m_context, ToTimeval(m_timeout));
    redisEnableKeepAlive(m_context);
}

std::vector<RedisReply> RedisNode::Send(const std::vector<std::vector<std::string>>& commands)
{
    if (!m_context)
        Connect();
    std::vector<const char*> args;
    std::vector<std::size_t> lengths;
    for (const auto& argv : commands) {
        args.clear();
        lengths.clear();
        for (const std::string& a : argv) {
            args.push_back(a.data());
            lengths.push_back(a.size());
        }
        // hiredis formats the command into its own output buffer here, so the two vectors can be
        // reused for the next one.
        if (redisAppendCommandArgv(m_context, int(args.size()), args.data(), lengths.data()) != REDIS_OK)
            throw RedisUnavailable("redis at " + m_address.Text() + ": cannot queue a command");
    }
    std::vector<RedisReply> replies;
    replies.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        // The first call also writes out everything queued. After a failure the replies can no
        // longer be matched to commands, so the connection is dropped.
        if (redisGetReply(m_context, &raw) != REDIS_OK || !raw) {
            const std::string why = m_context->errstr;
            Drop();
            throw RedisUnavailable("redis at " + m_address.Text() + ": " + why);
        }
        replies.push_back(Copy(static_cast<redisReply*>(raw)));
        freeReplyObject(raw);
    }
    return replies;
}

std::vector<RedisReply> RedisNode::Pipeline(const std::vector<std::vector<std::string>>& commands)
{
    // Noted before Send, which may itself open the connection.
    const bool wasConnected = m_context != nullptr;
    try {
        return Send(commands);
    } catch (const RedisUnavailable&) {
        // A connection that was good may have been closed by the server (a restart, an idle
        // timeout): one more try on a new one. A fresh connection that failed stays failed.
        Drop();
        if (!wasConnected)
            throw;
        return Send(commands);
    }
}

RedisReply RedisNode::Command(const std::vector<std::string>& argv)
{
    return Pipeline({argv}).front();
}

} // namespace scores
