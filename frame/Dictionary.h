#pragma once

// Exists only for its construction and destruction: each thread has one, which initialises
// the data dictionary for a thread other than the first and shuts it down for every thread.
class Dictionary {
public:
    Dictionary() { Construct(); }
    ~Dictionary() { Destruct(); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

private:
    void Construct();
    void Destruct();
};

// The calling thread's Dictionary. As in the program, the object carries its class's name:
// after this line the type is spelled `class Dictionary`.
extern thread_local class Dictionary& Dictionary;
