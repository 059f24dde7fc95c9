#pragma once
// What a projectile tells the round it flies in. All calls come on the user-interface thread,
// within one of the projectile's steps.
class TFlugbezug {
public:
    // RaketenImOrbit has changed.
    virtual void OrbitGeaendert() = 0;
    // The shot of schuetze has hit the station of opfer: the score and the message.
    virtual void Getroffen(int schuetze, int opfer) = 0;
    // The station of opfer falls; vx, vy: the projectile's velocity at the hit.
    virtual void LoescheSpieler(int opfer, double vx, double vy) = 0;

protected:
    ~TFlugbezug() = default;
};
