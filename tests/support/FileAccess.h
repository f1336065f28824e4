// Folder permissions that hold for a test even when it runs as root.
#pragma once

// While it lives, the calling thread checks file permissions like an
// ordinary user: root's right to read and write past them is set aside
// (given back when the object goes). Without that right nothing changes.
class ObeyFilePermissions {
public:
    ObeyFilePermissions();
    ~ObeyFilePermissions();
    ObeyFilePermissions(const ObeyFilePermissions&) = delete;
    ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

private:
    bool lowered_ = false;
};
