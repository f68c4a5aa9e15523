#pragma once

/// For the length of a scope, vertex arrays read from client memory: saves the
/// client vertex-array state and the bound array buffer, unbinds the buffer (a
/// bound one would turn array pointers into offsets) and restores both when it
/// goes. Needs a current GL context for its whole life.
class ClientArrays {
public:
    ClientArrays();
    ~ClientArrays();
    ClientArrays(const ClientArrays&) = delete;
    ClientArrays& operator=(const ClientArrays&) = delete;

private:
    int arrayBuffer = 0;
};
