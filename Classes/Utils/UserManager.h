#pragma once

#include <string>

class Clothes;
class Salon;

namespace engine {
class Layer;
class RenderTexture;
class Sprite;
}  // namespace engine

// The play state that outlives scenes: the chosen princess, the clothing category
// being chosen, the name of the dressed-character picture and the make-up canvas.
// Created on first use and kept for the process; nothing is reset afterwards.
//
// Object properties are retained: a setter given the stored pointer does nothing,
// otherwise it retains the new object (when not null), releases the old one (when not
// null) and stores the new one. Getters do not retain.
class UserManager {
public:
    static UserManager* getInstance();

    virtual int getModelid() const { return _modelid; }
    virtual void setModelid(int value) { _modelid = value; }
    virtual int getCategoryId() const { return _categoryId; }
    virtual void setCategoryId(int value) { _categoryId = value; }
    virtual Clothes* getClothes() const { return _clothes; }
    virtual void setClothes(Clothes* value);
    virtual Salon* getSalon() const { return _salon; }
    virtual void setSalon(Salon* value);
    virtual engine::Sprite* getModel() const { return _model; }
    virtual void setModel(engine::Sprite* value);
    virtual engine::Layer* getHeadLayer() const { return _headLayer; }
    virtual void setHeadLayer(engine::Layer* value);
    virtual std::string getModelShowName() const { return _modelShowName; }
    virtual void setModelShowName(const std::string& value) { _modelShowName = value; }
    virtual std::string getModelMakeName() const { return _modelMakeName; }
    virtual void setModelMakeName(const std::string& value) { _modelMakeName = value; }
    virtual engine::Sprite* getHead1() const { return _head1; }
    virtual void setHead1(engine::Sprite* value);
    virtual int getToolTag() const { return _toolTag; }
    virtual void setToolTag(int value) { _toolTag = value; }
    virtual int getIsNoTouch() const { return _isNoTouch; }
    virtual void setIsNoTouch(int value) { _isNoTouch = value; }
    virtual int getBunisnessIndex() const { return _bunisnessIndex; }
    virtual void setBunisnessIndex(int value) { _bunisnessIndex = value; }
    virtual engine::RenderTexture* getMakeTexture() const { return _makeTexture; }
    virtual void setMakeTexture(engine::RenderTexture* value);

protected:
    UserManager() = default;
    virtual ~UserManager();

private:
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    // The first character until a scene chooses another, so a scene built without the
    // launch sequence still finds a princess.
    int _modelid = 1;
    int _categoryId = 0;
    Clothes* _clothes = nullptr;
    Salon* _salon = nullptr;
    engine::Sprite* _model = nullptr;
    engine::Layer* _headLayer = nullptr;
    std::string _modelShowName;
    std::string _modelMakeName;
    engine::Sprite* _head1 = nullptr;
    int _toolTag = 0;
    int _isNoTouch = 0;
    int _bunisnessIndex = 0;
    engine::RenderTexture* _makeTexture = nullptr;
};
