#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A scratch folder per test, with the path of one store's file in it, for tests that look at
// or plant the file's bytes. One folder per test: CTest runs the cases as parallel processes.
class StoreFileFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        dir = std::filesystem::path(::testing::TempDir()) /
            (m_prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / m_fileName).string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Bytes() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Makes the file another program's way: a database holding `sql`.
    void MakeDatabase(const char* sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    std::filesystem::path dir;
    std::string path;

protected:
    StoreFileFixture(std::string prefix, std::string fileName)
        : m_prefix(std::move(prefix))
        , m_fileName(std::move(fileName))
    {
    }

private:
    std::string m_prefix;
    std::string m_fileName;
};
